#pragma once
// The course selection hub: the four course kinds, each with a picture button
// that opens its selection window modally, and the function panel of the
// student's pages. One selection window per kind can be open in the whole
// application: a second hub does not open a kind that is already open.
#include "shell/chrome.h"

#include <QList>

class QLabel;

namespace varnelo {

class SelectionHubWindow : public ChromeWindow {
    Q_OBJECT
public:
    explicit SelectionHubWindow(QWidget *parent = nullptr);

    // The selection window of a kind while it is open (shared by every hub), else nullptr.
    static QWidget *openSelection(WindowKind kind);

private:
    void initialise();
    void buildFunctionPanel(QWidget *client);
    void buildKinds(QWidget *client);

    void openKind(WindowKind kind);  // a kind's button

    // Function panel: the student home on a tab, or the score query, in place of the hub.
    void openUserManagement();       // 用户管理
    void openInformationBrowsing();  // 信息浏览
    void openScoreQuery();           // 查询系统

    QList<QLabel *> m_descriptions;  // one per course kind
};

}  // namespace varnelo
