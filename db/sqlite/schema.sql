-- Varnelo schema for SQLite. STRICT tables refuse a value of the wrong type, as
-- a server does. Identifiers resolve without regard to letter case.
-- Statements are separated by lines holding only ";".
-- Each constraint stands on a line of its own, "CONSTRAINT <name> CHECK (...)"
-- or "CONSTRAINT <name> FOREIGN KEY (<column>) REFERENCES <table> (<column>)",
-- one column each: varnelo-admin upgrade adds them to an older database from
-- these lines. A CHECK lets NULL through (an empty value where the windows
-- allow one); foreign keys are checked only on a connection that has run
-- PRAGMA foreign_keys=ON.
CREATE TABLE VOQ_Students (
  Sno TEXT NOT NULL PRIMARY KEY,
  Sname TEXT NOT NULL,
  Scollege TEXT NOT NULL,
  Sspeciality TEXT NOT NULL,
  Syear TEXT NOT NULL,
  Sclass TEXT NOT NULL,
  Ssex TEXT NOT NULL,
  Sage INTEGER,
  Spassword TEXT NOT NULL,
  CONSTRAINT ck_students_sex CHECK (Ssex IN ('男', '女')),
  CONSTRAINT ck_students_age CHECK (Sage BETWEEN 15 AND 60)
) STRICT
;
CREATE TABLE VOQ_Teachers (
  Tno TEXT NOT NULL PRIMARY KEY,
  Tname TEXT NOT NULL,
  Tsex TEXT NOT NULL,
  Tage INTEGER,
  Tcollege TEXT NOT NULL,
  Tdept TEXT NOT NULL,
  Ttitle TEXT NOT NULL,
  Twages REAL,
  Tpassword TEXT NOT NULL,
  CONSTRAINT ck_teachers_sex CHECK (Tsex IN ('男', '女')),
  CONSTRAINT ck_teachers_age CHECK (Tage BETWEEN 24 AND 80)
) STRICT
;
CREATE TABLE VOQ_Managers (
  Mno TEXT NOT NULL PRIMARY KEY,
  Mname TEXT NOT NULL,
  Mpassword TEXT NOT NULL
) STRICT
;
CREATE TABLE VOQ_Users (
  Usertype TEXT NOT NULL PRIMARY KEY,
  Userpower TEXT NOT NULL,
  Userstate TEXT NOT NULL DEFAULT '0'
) STRICT
;
CREATE TABLE VOQ_Courses (
  Cno TEXT NOT NULL PRIMARY KEY,
  Cname TEXT NOT NULL UNIQUE,
  Ctype TEXT NOT NULL,
  Ccredit REAL NOT NULL
) STRICT
;
CREATE TABLE VOQ_Classrooms (
  Clno TEXT NOT NULL PRIMARY KEY,
  CLbuild TEXT NOT NULL,
  CLflag TEXT NOT NULL,
  CLnum TEXT NOT NULL,
  CLcontainer INTEGER
) STRICT
;
CREATE TABLE VOQ_Arrangecourses (
  Cno TEXT NOT NULL,
  Tno TEXT NOT NULL,
  Clno TEXT,
  Acollege TEXT NOT NULL,
  Aspeciality TEXT NOT NULL,
  Ayear TEXT NOT NULL,
  Asemester INTEGER NOT NULL,
  CONSTRAINT ck_arrangecourses_semester CHECK (Asemester IN (1, 2)),
  CONSTRAINT fk_arrangecourses_course FOREIGN KEY (Cno) REFERENCES VOQ_Courses (Cno),
  CONSTRAINT fk_arrangecourses_teacher FOREIGN KEY (Tno) REFERENCES VOQ_Teachers (Tno),
  CONSTRAINT fk_arrangecourses_classroom FOREIGN KEY (Clno) REFERENCES VOQ_Classrooms (Clno)
) STRICT
;
CREATE TABLE VOQ_Reports (
  Sno TEXT NOT NULL,
  Cno TEXT NOT NULL,
  Tno TEXT,
  Tname TEXT,
  Clno TEXT,
  Clname TEXT,
  Cyear TEXT NOT NULL,
  Csemester INTEGER NOT NULL,
  Sscore REAL,
  Spassed TEXT NOT NULL DEFAULT '1',
  UNIQUE (Sno, Cno, Cyear, Csemester, Spassed),
  CONSTRAINT ck_reports_semester CHECK (Csemester IN (1, 2)),
  CONSTRAINT ck_reports_score CHECK (Sscore BETWEEN 0 AND 100),
  CONSTRAINT ck_reports_passed CHECK (Spassed IN ('0', '1')),
  CONSTRAINT fk_reports_student FOREIGN KEY (Sno) REFERENCES VOQ_Students (Sno),
  CONSTRAINT fk_reports_course FOREIGN KEY (Cno) REFERENCES VOQ_Courses (Cno),
  CONSTRAINT fk_reports_teacher FOREIGN KEY (Tno) REFERENCES VOQ_Teachers (Tno),
  CONSTRAINT fk_reports_classroom FOREIGN KEY (Clno) REFERENCES VOQ_Classrooms (Clno)
) STRICT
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
-- Failed logins per role, account and desk (Lhost: the desk's host name, as
-- the score history records it), kept across restarts; Llast is the database
-- server's clock in milliseconds since 1970. Each attempt is counted here
-- before its password is checked; a success deletes the desk's row.
CREATE TABLE VOQ_LoginFailures (
  Lrole TEXT NOT NULL,
  Laccount TEXT NOT NULL,
  Lhost TEXT NOT NULL,
  Lfailures INTEGER NOT NULL,
  Llast INTEGER NOT NULL,
  PRIMARY KEY (Lrole, Laccount, Lhost)
) STRICT
;
-- The password checks of a role's account from every desk together in the
-- current minute: Lchecks of them since Lsince (the database server's clock
-- in milliseconds since 1970). A success keeps them.
CREATE TABLE VOQ_LoginChecks (
  Lrole TEXT NOT NULL,
  Laccount TEXT NOT NULL,
  Lsince INTEGER NOT NULL,
  Lchecks INTEGER NOT NULL,
  PRIMARY KEY (Lrole, Laccount)
) STRICT
;
-- Every change of a score or make-up flag, written by the database itself in
-- the statement of the change (the trigger on VOQ_Reports below): the
-- enrolment (student, course, term, make-up flag as written), the score
-- before and after (NULL: none), who wrote it (role code and account), when
-- (the database's clock in milliseconds since 1970) and from which desk.
-- Rows are only ever added: the triggers below refuse a change or a removal.
-- The client writes no row itself; SQLite has no accounts that could keep
-- another program's INSERT out.
CREATE TABLE VOQ_ScoreHistory (
  Hno INTEGER PRIMARY KEY,
  Sno TEXT NOT NULL,
  Cno TEXT NOT NULL,
  Cyear TEXT NOT NULL,
  Csemester INTEGER NOT NULL,
  Spassed TEXT NOT NULL,
  Hold REAL,
  Hnew REAL,
  Hrole TEXT NOT NULL,
  Haccount TEXT NOT NULL,
  Hwhen INTEGER NOT NULL,
  Hhost TEXT NOT NULL
) STRICT
;
CREATE INDEX idx_scorehistory_enrolment ON VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester)
;
CREATE TRIGGER tr_VOQ_ScoreHistory_no_update BEFORE UPDATE ON VOQ_ScoreHistory
BEGIN
  SELECT RAISE(ABORT, 'VOQ_ScoreHistory rows cannot be changed');
END
;
CREATE TRIGGER tr_VOQ_ScoreHistory_no_delete BEFORE DELETE ON VOQ_ScoreHistory
BEGIN
  SELECT RAISE(ABORT, 'VOQ_ScoreHistory rows cannot be removed');
END
;
-- The history row of each change of Sscore or Spassed, whoever sends the
-- UPDATE: who and from where are the connection's varnelo_writer(), a
-- function the client registers on each of its connections (role "Database"
-- when it names nobody), so a connection without it cannot change a grade.
CREATE TRIGGER tr_VOQ_Reports_score_history AFTER UPDATE OF Sscore, Spassed ON VOQ_Reports
  WHEN OLD.Sscore IS NOT NEW.Sscore OR OLD.Spassed IS NOT NEW.Spassed
BEGIN
  INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost)
  VALUES (NEW.Sno, NEW.Cno, NEW.Cyear, NEW.Csemester, NEW.Spassed, OLD.Sscore, NEW.Sscore,
          COALESCE(NULLIF(varnelo_writer('role'), ''), 'Database'), COALESCE(varnelo_writer('account'), ''),
          CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER), COALESCE(varnelo_writer('host'), ''));
END
;
-- Seat limits and registration periods: a site's choices, held by the
-- database so that every desk agrees (set by varnelo-admin seats and
-- varnelo-admin registration; the client only reads them).
-- VOQ_Settings: one row per setting. "seats": "enforce" (an offering takes
-- at most its classroom's CLcontainer regular enrolments) or "display" (the
-- count is shown only); no row is "display".
CREATE TABLE VOQ_Settings (
  Name TEXT NOT NULL PRIMARY KEY,
  Value TEXT NOT NULL
) STRICT
;
-- The seats an offering has taken in a term, counted from the index alone
-- (every offerings grid counts them per row; a choice counts them under its lock).
CREATE INDEX idx_reports_offering ON VOQ_Reports (Cno, Tno, Cyear, Csemester, Clno, Spassed)
;
-- A term's period of choosing and dropping courses, on the database server's
-- clock in milliseconds since 1970: open from Ropens (inclusive) until Rcloses
-- (exclusive); both NULL: closed. A term without a row is always open.
CREATE TABLE VOQ_RegistrationPeriods (
  Ryear TEXT NOT NULL,
  Rsemester INTEGER NOT NULL,
  Ropens INTEGER,
  Rcloses INTEGER,
  PRIMARY KEY (Ryear, Rsemester),
  CONSTRAINT ck_registration_semester CHECK (Rsemester IN (1, 2))
) STRICT
