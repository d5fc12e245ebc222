#pragma once
// Teacher records management: the administrators' window over VOQ_Teachers,
// with the college > office tree (read-only for students and teachers, who
// see neither wage nor password fields).
#include "records/recordswindow.h"

namespace varnelo {

class TeacherRecordsWindow : public RecordsWindow {
    Q_OBJECT
public:
    explicit TeacherRecordsWindow(QWidget *parent = nullptr);

protected:
    void showRecord(const Query &record) override;
    void insertRecord(const QString &passwordHash) override;
    int updateRecord(const QString &passwordHash) override;
    QString filterCaption(const QStringList &path) const override;
    void enterReadOnlyMode() override;

private:
    // The window's fixed layout and texts.
    static RecordsLayout layout();
    void placeFields();
    // The record as it is written: the fields' texts, trimmed except the
    // title, and the password's hash as given ("" when none was typed).
    records::TeacherRecord typedRecord(const QString &passwordHash) const;

    QLineEdit *m_wageField = nullptr;  // the monthly wage
    QComboBox *m_titleBox = nullptr;
    QLabel *m_wageLabel = nullptr;      // "月工资："
    QLabel *m_passwordLabel = nullptr;  // "密码："
};

}  // namespace varnelo
