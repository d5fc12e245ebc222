-- Varnelo schema for SQL Server. The default collations ignore letter case, so
-- any spelling of a table or column reaches it.
-- Statements are separated by lines holding only ";".
CREATE TABLE VOQ_Students (
  Sno NVARCHAR(50) NOT NULL PRIMARY KEY,
  Sname NVARCHAR(200) NOT NULL,
  Scollege NVARCHAR(200) NOT NULL,
  Sspeciality NVARCHAR(200) NOT NULL,
  Syear NVARCHAR(200) NOT NULL,
  Sclass NVARCHAR(200) NOT NULL,
  Ssex NVARCHAR(200) NOT NULL,
  Sage INTEGER,
  Spassword NVARCHAR(255) NOT NULL
)
;
CREATE TABLE VOQ_Teachers (
  Tno NVARCHAR(50) NOT NULL PRIMARY KEY,
  Tname NVARCHAR(200) NOT NULL,
  Tsex NVARCHAR(200) NOT NULL,
  Tage INTEGER,
  Tcollege NVARCHAR(200) NOT NULL,
  Tdept NVARCHAR(200) NOT NULL,
  Ttitle NVARCHAR(200) NOT NULL,
  Twages FLOAT,
  Tpassword NVARCHAR(255) NOT NULL
)
;
CREATE TABLE VOQ_Managers (
  Mno NVARCHAR(50) NOT NULL PRIMARY KEY,
  Mname NVARCHAR(200) NOT NULL,
  Mpassword NVARCHAR(255) NOT NULL
)
;
CREATE TABLE VOQ_Users (
  Usertype NVARCHAR(50) NOT NULL PRIMARY KEY,
  Userpower NVARCHAR(200) NOT NULL,
  Userstate NVARCHAR(200) NOT NULL DEFAULT '0'
)
;
CREATE TABLE VOQ_Courses (
  Cno NVARCHAR(50) NOT NULL PRIMARY KEY,
  Cname NVARCHAR(200) NOT NULL UNIQUE,
  Ctype NVARCHAR(200) NOT NULL,
  Ccredit FLOAT NOT NULL
)
;
CREATE TABLE VOQ_Classrooms (
  Clno NVARCHAR(50) NOT NULL PRIMARY KEY,
  CLbuild NVARCHAR(200) NOT NULL,
  CLflag NVARCHAR(200) NOT NULL,
  CLnum NVARCHAR(200) NOT NULL,
  CLcontainer INTEGER
)
;
CREATE TABLE VOQ_Arrangecourses (
  Cno NVARCHAR(200) NOT NULL,
  Tno NVARCHAR(200) NOT NULL,
  Clno NVARCHAR(200),
  Acollege NVARCHAR(200) NOT NULL,
  Aspeciality NVARCHAR(200) NOT NULL,
  Ayear NVARCHAR(200) NOT NULL,
  Asemester INTEGER NOT NULL
)
;
CREATE TABLE VOQ_Reports (
  Sno NVARCHAR(200) NOT NULL,
  Cno NVARCHAR(200) NOT NULL,
  Tno NVARCHAR(200),
  Tname NVARCHAR(200),
  Clno NVARCHAR(200),
  Clname NVARCHAR(200),
  Cyear NVARCHAR(200) NOT NULL,
  Csemester INTEGER NOT NULL,
  Sscore FLOAT,
  Spassed NVARCHAR(200) NOT NULL DEFAULT '1',
  UNIQUE (Sno, Cno, Cyear, Csemester, Spassed)
)
;
CREATE INDEX idx_students_class ON VOQ_Students (Scollege, Sspeciality, Syear, Sclass)
;
CREATE INDEX idx_teachers_dept ON VOQ_Teachers (Tcollege, Tdept)
;
CREATE INDEX idx_arrange_offer ON VOQ_Arrangecourses (Acollege, Aspeciality, Ayear, Asemester, Cno)
;
CREATE INDEX idx_arrange_teacher ON VOQ_Arrangecourses (Tno, Ayear, Asemester)
;
CREATE INDEX idx_arrange_course ON VOQ_Arrangecourses (Cno, Ayear, Asemester)
;
CREATE INDEX idx_reports_teacher ON VOQ_Reports (Tno, Cyear, Csemester)
;
CREATE INDEX idx_reports_course ON VOQ_Reports (Cno, Cyear, Csemester)
;
CREATE INDEX idx_courses_type ON VOQ_Courses (Ctype)
;
-- Failed logins per role and account, kept across restarts and desks; Llast
-- is the database server's clock in milliseconds since 1970. A success deletes the row.
CREATE TABLE VOQ_LoginFailures (
  Lrole NVARCHAR(200) NOT NULL,
  Laccount NVARCHAR(200) NOT NULL,
  Lfailures INTEGER NOT NULL,
  Llast BIGINT NOT NULL,
  PRIMARY KEY (Lrole, Laccount)
)
