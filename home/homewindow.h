#pragma once
// What the student home and the teacher home have in common: the function
// panel "功能" of image buttons down the left, and three tabs on the right:
//   0 " 用户管理  "  the change-password entry (button and link label),
//   1 " 信息浏览 "   the user's own record, read-only,
//   2 " 问题反馈 "   a feedback form that sends nothing.
// Each home describes itself in a HomeLayout: its record (statement and rows
// of the record tab), its function panel and its few sizes and texts.
#include "shell/chrome.h"
#include "shell/dialogguard.h"

#include <QSize>
#include <QString>
#include <QVector>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace varnelo {

class Query;

// One row of the record tab: a caption and the read-only control that shows a
// column of the user's row.
struct RecordRow {
    enum Kind { Text, Sex, Choice };  // line edit, the two sex items, combo box

    RecordRow(Kind kind, const QString &caption, const QString &objectName, const QString &column, int width = 185,
              const QString &suffixName = QString(), const QString &suffix = QString())
        : kind(kind), caption(caption), objectName(objectName), column(column), width(width), suffixName(suffixName),
          suffix(suffix)
    {
    }

    Kind kind;
    QString caption;     // "学号："
    QString objectName;  // of the control
    QString column;      // column of the user's row
    int width;
    QString suffixName;  // optional label after the control (the age's "岁")
    QString suffix;
};

// One image button of the function panel: selects a tab of this window, or
// closes this window and opens another without modality, or opens another
// modally over this window.
struct PanelButton {
    enum Action { SelectTab, LeaveFor, OpenOver };
    QString pictureName;  // object names of picture and caption
    QString captionName;
    QString text;
    Action action;
    int tab;            // SelectTab
    WindowKind target;  // LeaveFor, OpenOver

    static PanelButton selecting(const QString &pictureName, const QString &captionName, const QString &text, int tab)
    {
        return {pictureName, captionName, text, SelectTab, tab, WindowKind::MainFrame};
    }
    static PanelButton leavingFor(const QString &pictureName, const QString &captionName, const QString &text,
                                  WindowKind target)
    {
        return {pictureName, captionName, text, LeaveFor, -1, target};
    }
    static PanelButton openingOver(const QString &pictureName, const QString &captionName, const QString &text,
                                   WindowKind target)
    {
        return {pictureName, captionName, text, OpenOver, -1, target};
    }
};

struct HomeLayout {
    WindowKind kind;
    QString objectName;      // "Form1"
    QSize clientSize;        // below the menu bar, status bar included
    int tabWidth;            // the tabs; their banners are 8 pixels narrower
    int recordGroupWidth;    // the group of the record tab's rows
    QString passwordNote;    // beside the change-password button
    QString ownRecord;       // statement of the user's own row (binds :user)
    QVector<RecordRow> rows;
    QVector<PanelButton> panel;
};

class HomeWindow : public ChromeWindow {
    Q_OBJECT
public:
    void selectTab(int index) override;

protected:
    HomeWindow(const HomeLayout &layout, QWidget *parent);

private:
    void buildFunctionPanel(QWidget *client);
    void buildTabs(QWidget *client);
    QWidget *addTab(const QString &sheetName, const QString &tabCaption, const QString &bannerName,
                    const QString &title, const QString &titleName);
    void buildPasswordTab();
    void buildRecordTab();
    void buildFeedbackTab();

    void showCurrentUser();
    void openOwnRecord();
    void showOwnRecord();

    void followPanelButton(const PanelButton &button);
    void openPasswordDialog();
    void sendFeedback();
    void resetFeedback();

    HomeLayout m_layout;
    QTabWidget *m_tabs = nullptr;
    QVector<QWidget *> m_recordControls;  // one per row of the layout
    QLineEdit *m_feedbackTitleField = nullptr;
    QPlainTextEdit *m_feedbackTextField = nullptr;
    Query *m_ownRecordQuery = nullptr;
    DialogGuard m_passwordDialog;
};

}  // namespace varnelo
