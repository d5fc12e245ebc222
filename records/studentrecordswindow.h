#pragma once
// Student records management: the administrators' window over VOQ_Students,
// with the college > speciality > class tree (read-only for students and
// teachers).
#include "records/recordswindow.h"

namespace varnelo {

class StudentRecordsWindow : public RecordsWindow {
    Q_OBJECT
public:
    explicit StudentRecordsWindow(QWidget *parent = nullptr);

protected:
    void showRecord(const Query &record) override;
    void insertRecord(const QString &passwordHash) override;
    int updateRecord(const QString &passwordHash) override;
    QString filterCaption(const QStringList &path) const override;
    void enterReadOnlyMode() override;
    void fillFixedLists() override;

private:
    // The window's fixed layout and texts.
    static RecordsLayout layout();
    void placeFields();
    // The record as it is written: the fields' texts, trimmed except the
    // year, and the password's hash as given ("" when none was typed).
    records::StudentRecord typedRecord(const QString &passwordHash) const;

    QLineEdit *m_classField = nullptr;
    QComboBox *m_yearBox = nullptr;  // the year of entry
};

}  // namespace varnelo
