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
    void showRecord(const Query &row) override;
    void insertRecord() override;
    int updateRecord() override;
    QString filterCaption(const QStringList &path) const override;
    void enterReadOnlyMode() override;
    void fillFixedLists() override;

private:
    void placeFields();
    void fillPrivateFields();

    // The record as it is written: the fields' texts, trimmed except the
    // year; the password as its hash ("" when none was typed).
    QString sname, sno, ssex, sage, scollege, sspeciality, syear, sclass, spassword;
};

}  // namespace varnelo
