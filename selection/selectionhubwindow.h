#pragma once
// The course selection hub: the four course kinds, each with a picture button
// that opens its selection window modally, and the function panel of the
// student's pages. One selection window per kind can be open in the whole
// application: a second hub does not open a kind that is already open.
#include "shell/chrome.h"

namespace varnelo {

class ImageButton;

class SelectionHubWindow : public ChromeWindow {
    Q_OBJECT
public:
    explicit SelectionHubWindow(QWidget *parent = nullptr);

    // The selection window of a kind while it is open (shared by every hub), else nullptr.
    static QWidget *openSelection(WindowKind kind);

private:
    void FormCreate();
    void buildFunctionPanel(QWidget *client);
    void buildKinds(QWidget *client);

    void BitBtn1Click() { openKind(WindowKind::Compulsory); }
    void BitBtn2Click() { openKind(WindowKind::Limited); }
    void BitBtn3Click() { openKind(WindowKind::Public); }
    void BitBtn4Click() { openKind(WindowKind::PhysicalEducation); }
    void openKind(WindowKind kind);

    // Function panel: the student home on a tab, or the score query, in place of the hub.
    void Image2Click();  // 用户管理
    void Image7Click();  // 信息浏览
    void Image8Click();  // 查询系统
};

}  // namespace varnelo
