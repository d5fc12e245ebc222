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
    void showRecord(const Query &row) override;
    void insertRecord() override;
    int updateRecord() override;
    QString filterCaption(const QStringList &path) const override;
    void enterReadOnlyMode() override;

private:
    void placeFields();
    void fillPrivateFields();

    QLabel *Label7 = nullptr;   // "月工资："
    QLabel *Label11 = nullptr;  // "密码："

    // The record as it is written: the fields' texts, trimmed except the
    // title; the password as its hash ("" when none was typed).
    QString Tname, Tno, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages, Tpassword;
};

}  // namespace varnelo
