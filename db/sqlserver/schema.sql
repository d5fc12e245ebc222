-- Varnelo schema for SQL Server. The default collations ignore letter case, so
-- any spelling of a table or column reaches it.
-- Statements are separated by lines holding only ";".
-- Each constraint stands on a line of its own, "CONSTRAINT <name> CHECK (...)"
-- or "CONSTRAINT <name> FOREIGN KEY (<column>) REFERENCES <table> (<column>)",
-- one column each: varnelo-admin upgrade adds them to an older database from
-- these lines. A CHECK lets NULL through (an empty value where the windows
-- allow one).
-- A key and the columns that refer to it have the same type and length (a
-- foreign key requires it); texts are compared as N'...' literals.
CREATE TABLE VOQ_Students (
  Sno NVARCHAR(50) NOT NULL PRIMARY KEY,
  Sname NVARCHAR(200) NOT NULL,
  Scollege NVARCHAR(200) NOT NULL,
  Sspeciality NVARCHAR(200) NOT NULL,
  Syear NVARCHAR(200) NOT NULL,
  Sclass NVARCHAR(200) NOT NULL,
  Ssex NVARCHAR(200) NOT NULL,
  Sage INTEGER,
  Spassword NVARCHAR(255) NOT NULL,
  CONSTRAINT ck_students_sex CHECK (Ssex IN (N'男', N'女')),
  CONSTRAINT ck_students_age CHECK (Sage BETWEEN 15 AND 60)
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
  Tpassword NVARCHAR(255) NOT NULL,
  CONSTRAINT ck_teachers_sex CHECK (Tsex IN (N'男', N'女')),
  CONSTRAINT ck_teachers_age CHECK (Tage BETWEEN 24 AND 80)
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
  Userstate NVARCHAR(200) NOT NULL DEFAULT N'0'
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
  Cno NVARCHAR(50) NOT NULL,
  Tno NVARCHAR(50) NOT NULL,
  Clno NVARCHAR(50),
  Acollege NVARCHAR(200) NOT NULL,
  Aspeciality NVARCHAR(200) NOT NULL,
  Ayear NVARCHAR(200) NOT NULL,
  Asemester INTEGER NOT NULL,
  CONSTRAINT ck_arrangecourses_semester CHECK (Asemester IN (1, 2)),
  CONSTRAINT fk_arrangecourses_course FOREIGN KEY (Cno) REFERENCES VOQ_Courses (Cno),
  CONSTRAINT fk_arrangecourses_teacher FOREIGN KEY (Tno) REFERENCES VOQ_Teachers (Tno),
  CONSTRAINT fk_arrangecourses_classroom FOREIGN KEY (Clno) REFERENCES VOQ_Classrooms (Clno)
)
;
CREATE TABLE VOQ_Reports (
  Sno NVARCHAR(50) NOT NULL,
  Cno NVARCHAR(50) NOT NULL,
  Tno NVARCHAR(50),
  Tname NVARCHAR(200),
  Clno NVARCHAR(50),
  Clname NVARCHAR(200),
  Cyear NVARCHAR(200) NOT NULL,
  Csemester INTEGER NOT NULL,
  Sscore FLOAT,
  Spassed NVARCHAR(200) NOT NULL DEFAULT N'1',
  UNIQUE (Sno, Cno, Cyear, Csemester, Spassed),
  CONSTRAINT ck_reports_semester CHECK (Csemester IN (1, 2)),
  CONSTRAINT ck_reports_score CHECK (Sscore BETWEEN 0 AND 100),
  CONSTRAINT ck_reports_passed CHECK (Spassed IN (N'0', N'1')),
  CONSTRAINT fk_reports_student FOREIGN KEY (Sno) REFERENCES VOQ_Students (Sno),
  CONSTRAINT fk_reports_course FOREIGN KEY (Cno) REFERENCES VOQ_Courses (Cno),
  CONSTRAINT fk_reports_teacher FOREIGN KEY (Tno) REFERENCES VOQ_Teachers (Tno),
  CONSTRAINT fk_reports_classroom FOREIGN KEY (Clno) REFERENCES VOQ_Classrooms (Clno)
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
-- Failed logins per role, account and desk (Lhost: the desk's host name, as
-- the score history records it), kept across restarts; Llast is the database
-- server's clock in milliseconds since 1970. Each attempt is counted here
-- before its password is checked; a success deletes the desk's row.
CREATE TABLE VOQ_LoginFailures (
  Lrole NVARCHAR(200) NOT NULL,
  Laccount NVARCHAR(200) NOT NULL,
  Lhost NVARCHAR(200) NOT NULL,
  Lfailures INTEGER NOT NULL,
  Llast BIGINT NOT NULL,
  PRIMARY KEY (Lrole, Laccount, Lhost)
)
;
-- The password checks of a role's account from every desk together in the
-- current minute: Lchecks of them since Lsince (the database server's clock
-- in milliseconds since 1970). A success keeps them.
CREATE TABLE VOQ_LoginChecks (
  Lrole NVARCHAR(200) NOT NULL,
  Laccount NVARCHAR(200) NOT NULL,
  Lsince BIGINT NOT NULL,
  Lchecks INTEGER NOT NULL,
  PRIMARY KEY (Lrole, Laccount)
)
;
-- Every change of a score or make-up flag, written by the database itself in
-- the statement of the change (the trigger on VOQ_Reports below): the
-- enrolment (student, course, term, make-up flag as written), the score
-- before and after (NULL: none), who wrote it (role code and account), when
-- (the database server's clock in milliseconds since 1970) and from which
-- desk. Rows are only ever added: the trigger below refuses a change or a
-- removal.
CREATE TABLE VOQ_ScoreHistory (
  Hno BIGINT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  Sno NVARCHAR(200) NOT NULL,
  Cno NVARCHAR(200) NOT NULL,
  Cyear NVARCHAR(200) NOT NULL,
  Csemester INTEGER NOT NULL,
  Spassed NVARCHAR(200) NOT NULL,
  Hold FLOAT,
  Hnew FLOAT,
  Hrole NVARCHAR(200) NOT NULL,
  Haccount NVARCHAR(200) NOT NULL,
  Hwhen BIGINT NOT NULL,
  Hhost NVARCHAR(200) NOT NULL
)
;
CREATE INDEX idx_scorehistory_enrolment ON VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester)
;
CREATE TRIGGER tr_VOQ_ScoreHistory_no_change ON VOQ_ScoreHistory INSTEAD OF UPDATE, DELETE AS
BEGIN
  THROW 50000, N'VOQ_ScoreHistory rows cannot be changed or removed', 1;
END
;
-- The history rows of each change of Sscore or Spassed, whoever sends the
-- UPDATE (SQL Server 2016 or later). Who and where: the session context
-- varnelo.role, varnelo.account and varnelo.host, which the client sets
-- (data/sessionwriter); role "Database" with the login's name when it set
-- none, and the workstation's name as the host. The rows before and after are
-- paired by enrolment (student, course, term) and make-up flag, or by
-- enrolment alone when the flag is written: a statement that could not be
-- paired so (one that moves an enrolment, or writes the flag of both records
-- of an enrolment at once) is refused.
CREATE TRIGGER tr_VOQ_Reports_score_history ON VOQ_Reports AFTER UPDATE AS
BEGIN
  SET NOCOUNT ON;
  IF NOT (UPDATE(Sscore) OR UPDATE(Spassed))
    RETURN;
  DECLARE @flagWritten BIT = 0;
  IF UPDATE(Spassed)
    SET @flagWritten = 1;
  IF UPDATE(Sno) OR UPDATE(Cno) OR UPDATE(Cyear) OR UPDATE(Csemester)
     OR (@flagWritten = 1 AND EXISTS (SELECT 1 FROM inserted GROUP BY Sno, Cno, Cyear, Csemester HAVING COUNT(*) > 1))
    THROW 50001, N'A grade is changed one enrolment record at a time, without moving the enrolment.', 1;
  DECLARE @role NVARCHAR(200) = CAST(SESSION_CONTEXT(N'varnelo.role') AS NVARCHAR(200));
  DECLARE @account NVARCHAR(200) = CAST(SESSION_CONTEXT(N'varnelo.account') AS NVARCHAR(200));
  DECLARE @host NVARCHAR(200) = CAST(SESSION_CONTEXT(N'varnelo.host') AS NVARCHAR(200));
  IF COALESCE(@role, N'') = N''
    SELECT @role = N'Database', @account = ORIGINAL_LOGIN();
  INSERT INTO VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost)
  SELECT i.Sno, i.Cno, i.Cyear, i.Csemester, i.Spassed, d.Sscore, i.Sscore, @role, COALESCE(@account, N''),
         DATEDIFF_BIG(MILLISECOND, '19700101', SYSUTCDATETIME()), COALESCE(NULLIF(@host, N''), HOST_NAME(), N'')
  FROM inserted i
  JOIN deleted d ON d.Sno = i.Sno AND d.Cno = i.Cno AND d.Cyear = i.Cyear AND d.Csemester = i.Csemester
                AND (@flagWritten = 1 OR d.Spassed = i.Spassed)
  WHERE EXISTS (SELECT i.Sscore, i.Spassed EXCEPT SELECT d.Sscore, d.Spassed);
END
;
-- Seat limits and registration periods: a site's choices, held by the
-- database so that every desk agrees (set by varnelo-admin seats and
-- varnelo-admin registration; the client only reads them).
-- VOQ_Settings: one row per setting. "seats": "enforce" (an offering takes
-- at most its classroom's CLcontainer regular enrolments) or "display" (the
-- count is shown only); no row is "display".
CREATE TABLE VOQ_Settings (
  Name NVARCHAR(200) NOT NULL PRIMARY KEY,
  Value NVARCHAR(200) NOT NULL
)
;
-- The seats an offering has taken in a term, counted from the index alone
-- (every offerings grid counts them per row; a choice counts them under its lock).
CREATE INDEX idx_reports_offering ON VOQ_Reports (Cno, Tno, Cyear, Csemester, Clno, Spassed)
;
-- A term's period of choosing and dropping courses, on the database server's
-- clock in milliseconds since 1970: open from Ropens (inclusive) until Rcloses
-- (exclusive); both NULL: closed. A term without a row is always open.
CREATE TABLE VOQ_RegistrationPeriods (
  Ryear NVARCHAR(200) NOT NULL,
  Rsemester INTEGER NOT NULL,
  Ropens BIGINT,
  Rcloses BIGINT,
  PRIMARY KEY (Ryear, Rsemester),
  CONSTRAINT ck_registration_semester CHECK (Rsemester IN (1, 2))
)
;
-- The tables' owner and the desk. varnelo_owner, a member of db_owner, is for
-- the logins that run varnelo-admin. varnelo_desk is for the database user of
-- the desks' login (ALTER ROLE varnelo_desk ADD MEMBER ...): the rights the
-- windows need and no more. It owns nothing, so it cannot change a table or a
-- trigger, nor TRUNCATE; it may not write a history row (the trigger on
-- VOQ_Reports writes those through the owner's chain).
IF DATABASE_PRINCIPAL_ID(N'varnelo_owner') IS NULL
  CREATE ROLE varnelo_owner
;
IF IS_ROLEMEMBER(N'db_owner', N'varnelo_owner') = 0
  ALTER ROLE db_owner ADD MEMBER varnelo_owner
;
IF DATABASE_PRINCIPAL_ID(N'varnelo_desk') IS NULL
  CREATE ROLE varnelo_desk
;
GRANT SELECT ON VOQ_Courses TO varnelo_desk
;
GRANT SELECT ON VOQ_Classrooms TO varnelo_desk
;
GRANT SELECT ON VOQ_Arrangecourses TO varnelo_desk
;
GRANT SELECT ON VOQ_ScoreHistory TO varnelo_desk
;
DENY INSERT, UPDATE, DELETE ON VOQ_ScoreHistory TO varnelo_desk
;
GRANT SELECT ON VOQ_Users TO varnelo_desk
;
GRANT UPDATE ON VOQ_Users (Userstate) TO varnelo_desk
;
GRANT SELECT, INSERT, UPDATE, DELETE ON VOQ_Students TO varnelo_desk
;
GRANT SELECT, INSERT, UPDATE, DELETE ON VOQ_Teachers TO varnelo_desk
;
GRANT SELECT, INSERT, UPDATE, DELETE ON VOQ_LoginFailures TO varnelo_desk
;
-- The account's checks of the minute are counted, never removed, by a desk.
GRANT SELECT, INSERT, UPDATE ON VOQ_LoginChecks TO varnelo_desk
;
GRANT SELECT ON VOQ_Managers TO varnelo_desk
;
GRANT UPDATE ON VOQ_Managers (Mpassword) TO varnelo_desk
;
GRANT SELECT, INSERT, DELETE ON VOQ_Reports TO varnelo_desk
;
GRANT UPDATE ON VOQ_Reports (Tno, Tname, Clno, Clname, Sscore, Spassed) TO varnelo_desk
;
GRANT SELECT ON VOQ_Settings TO varnelo_desk
;
GRANT SELECT ON VOQ_RegistrationPeriods TO varnelo_desk
