#pragma once
// What the student home and the teacher home have in common: the function
// panel "功能" of image buttons down the left, and three tabs on the right:
//   0 " 用户管理  "  the change-password entry (button and link label),
//   1 " 信息浏览 "   the user's own record, read-only,
//   2 " 问题反馈 "   a feedback form that sends nothing.
// Each home describes itself in a HomeLayout: its record (table, key column,
// rows of the record tab), its function panel and its few sizes and texts.
#include "shell/chrome.h"
#include "shell/dialogguard.h"

#include <QSize>
#include <QString>
#include <QVector>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace varnelo {

class LinkLabel;
class Query;

// One row of the record tab: a caption and the read-only control that shows a
// column of the user's row.
struct RecordRow {
    enum Kind { Edit, RadioGroup, ComboBox };

    RecordRow(Kind kind, const QString &caption, const QString &control, const QString &column, int width = 185,
              const QString &suffixName = QString(), const QString &suffix = QString())
        : kind(kind), caption(caption), control(control), column(column), width(width), suffixName(suffixName),
          suffix(suffix)
    {
    }

    Kind kind;
    QString caption;  // "学号："
    QString control;  // object name of the control
    QString column;   // column of the user's row
    int width;
    QString suffixName;  // optional label after the control (the age's "岁")
    QString suffix;
};

// One image button of the function panel: selects a tab of this window, or
// closes this window and opens another without modality, or opens another
// modally over this window.
struct PanelButton {
    enum Action { SelectTab, LeaveFor, OpenOver };
    QString picture;  // object names of picture and caption
    QString caption;
    QString text;
    Action action;
    int tab;            // SelectTab
    WindowKind target;  // LeaveFor, OpenOver

    static PanelButton selecting(const QString &picture, const QString &caption, const QString &text, int tab)
    {
        return {picture, caption, text, SelectTab, tab, WindowKind::MainFrame};
    }
    static PanelButton leavingFor(const QString &picture, const QString &caption, const QString &text,
                                  WindowKind target)
    {
        return {picture, caption, text, LeaveFor, -1, target};
    }
    static PanelButton openingOver(const QString &picture, const QString &caption, const QString &text,
                                   WindowKind target)
    {
        return {picture, caption, text, OpenOver, -1, target};
    }
};

struct HomeLayout {
    WindowKind kind;
    QString objectName;     // "Form1"
    QSize clientSize;       // below the menu bar, status bar included
    int tabWidth;           // PageControl1; the banners are 8 pixels narrower
    int recordGroupWidth;   // GroupBox3
    QString passwordNote;   // Label2 beside the change-password button
    QString table;          // the user's own row: table and key column
    QString keyColumn;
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
    QWidget *addTab(const QString &sheet, const QString &tabCaption, const QString &banner, const QString &title,
                    const QString &titleLabel);
    void buildPasswordTab();
    void buildRecordTab();
    void buildFeedbackTab();

    void FormCreate();
    void openOwnRecord();
    void showRecord();

    void panelButtonClick(const PanelButton &button);
    void BitBtn1Click();
    void lbchangepwMouseUp();
    void Button1Click();
    void Button2Click();

    HomeLayout m_layout;
    QString myid;
    QString myname;
    QTabWidget *PageControl1 = nullptr;
    LinkLabel *lbchangepw = nullptr;
    QVector<QWidget *> m_recordControls;  // one per row of the layout
    QLineEdit *Edit7 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    Query *ADOQuery1 = nullptr;
    DialogGuard m_passwordDialog;
};

}  // namespace varnelo
