-- Varnelo schema for PostgreSQL. Unquoted identifiers fold to lower case, so any
-- spelling of a table or column reaches it.
-- Statements are separated by lines holding only ";".
-- Each constraint stands on a line of its own, "CONSTRAINT <name> CHECK (...)"
-- or "CONSTRAINT <name> FOREIGN KEY (<column>) REFERENCES <table> (<column>)",
-- one column each: varnelo-admin upgrade adds them to an older database from
-- these lines. A CHECK lets NULL through (an empty value where the windows
-- allow one).
CREATE TABLE VOQ_Students (
  Sno VARCHAR(200) NOT NULL PRIMARY KEY,
  Sname VARCHAR(200) NOT NULL,
  Scollege VARCHAR(200) NOT NULL,
  Sspeciality VARCHAR(200) NOT NULL,
  Syear VARCHAR(200) NOT NULL,
  Sclass VARCHAR(200) NOT NULL,
  Ssex VARCHAR(200) NOT NULL,
  Sage INTEGER,
  Spassword TEXT NOT NULL,
  CONSTRAINT ck_students_sex CHECK (Ssex IN ('男', '女')),
  CONSTRAINT ck_students_age CHECK (Sage BETWEEN 15 AND 60)
)
;
CREATE TABLE VOQ_Teachers (
  Tno VARCHAR(200) NOT NULL PRIMARY KEY,
  Tname VARCHAR(200) NOT NULL,
  Tsex VARCHAR(200) NOT NULL,
  Tage INTEGER,
  Tcollege VARCHAR(200) NOT NULL,
  Tdept VARCHAR(200) NOT NULL,
  Ttitle VARCHAR(200) NOT NULL,
  Twages DOUBLE PRECISION,
  Tpassword TEXT NOT NULL,
  CONSTRAINT ck_teachers_sex CHECK (Tsex IN ('男', '女')),
  CONSTRAINT ck_teachers_age CHECK (Tage BETWEEN 24 AND 80)
)
;
CREATE TABLE VOQ_Managers (
  Mno VARCHAR(200) NOT NULL PRIMARY KEY,
  Mname VARCHAR(200) NOT NULL,
  Mpassword TEXT NOT NULL
)
;
CREATE TABLE VOQ_Users (
  Usertype VARCHAR(200) NOT NULL PRIMARY KEY,
  Userpower VARCHAR(200) NOT NULL,
  Userstate VARCHAR(200) NOT NULL DEFAULT '0'
)
;
CREATE TABLE VOQ_Courses (
  Cno VARCHAR(200) NOT NULL PRIMARY KEY,
  Cname VARCHAR(200) NOT NULL UNIQUE,
  Ctype VARCHAR(200) NOT NULL,
  Ccredit DOUBLE PRECISION NOT NULL
)
;
CREATE TABLE VOQ_Classrooms (
  Clno VARCHAR(200) NOT NULL PRIMARY KEY,
  CLbuild VARCHAR(200) NOT NULL,
  CLflag VARCHAR(200) NOT NULL,
  CLnum VARCHAR(200) NOT NULL,
  CLcontainer INTEGER
)
;
CREATE TABLE VOQ_Arrangecourses (
  Cno VARCHAR(200) NOT NULL,
  Tno VARCHAR(200) NOT NULL,
  Clno VARCHAR(200),
  Acollege VARCHAR(200) NOT NULL,
  Aspeciality VARCHAR(200) NOT NULL,
  Ayear VARCHAR(200) NOT NULL,
  Asemester INTEGER NOT NULL,
  CONSTRAINT ck_arrangecourses_semester CHECK (Asemester IN (1, 2)),
  CONSTRAINT fk_arrangecourses_course FOREIGN KEY (Cno) REFERENCES VOQ_Courses (Cno),
  CONSTRAINT fk_arrangecourses_teacher FOREIGN KEY (Tno) REFERENCES VOQ_Teachers (Tno),
  CONSTRAINT fk_arrangecourses_classroom FOREIGN KEY (Clno) REFERENCES VOQ_Classrooms (Clno)
)
;
CREATE TABLE VOQ_Reports (
  Sno VARCHAR(200) NOT NULL,
  Cno VARCHAR(200) NOT NULL,
  Tno VARCHAR(200),
  Tname VARCHAR(200),
  Clno VARCHAR(200),
  Clname VARCHAR(200),
  Cyear VARCHAR(200) NOT NULL,
  Csemester INTEGER NOT NULL,
  Sscore DOUBLE PRECISION,
  Spassed VARCHAR(200) NOT NULL DEFAULT '1',
  UNIQUE (Sno, Cno, Cyear, Csemester, Spassed),
  CONSTRAINT ck_reports_semester CHECK (Csemester IN (1, 2)),
  CONSTRAINT ck_reports_score CHECK (Sscore BETWEEN 0 AND 100),
  CONSTRAINT ck_reports_passed CHECK (Spassed IN ('0', '1')),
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
  Lrole VARCHAR(200) NOT NULL,
  Laccount VARCHAR(200) NOT NULL,
  Lhost VARCHAR(200) NOT NULL,
  Lfailures INTEGER NOT NULL,
  Llast BIGINT NOT NULL,
  PRIMARY KEY (Lrole, Laccount, Lhost)
)
;
-- The password checks of a role's account from every desk together in the
-- current minute: Lchecks of them since Lsince (the database server's clock
-- in milliseconds since 1970). A success keeps them.
CREATE TABLE VOQ_LoginChecks (
  Lrole VARCHAR(200) NOT NULL,
  Laccount VARCHAR(200) NOT NULL,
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
-- desk. Rows are only ever added: a trigger refuses UPDATE, DELETE and
-- TRUNCATE, for every role, the table's owner too. No other role is granted
-- INSERT on it: only the trigger, which runs as the owner, adds rows.
CREATE TABLE VOQ_ScoreHistory (
  Hno BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Sno VARCHAR(200) NOT NULL,
  Cno VARCHAR(200) NOT NULL,
  Cyear VARCHAR(200) NOT NULL,
  Csemester INTEGER NOT NULL,
  Spassed VARCHAR(200) NOT NULL,
  Hold DOUBLE PRECISION,
  Hnew DOUBLE PRECISION,
  Hrole VARCHAR(200) NOT NULL,
  Haccount VARCHAR(200) NOT NULL,
  Hwhen BIGINT NOT NULL,
  Hhost VARCHAR(200) NOT NULL
)
;
CREATE INDEX idx_scorehistory_enrolment ON VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester)
;
CREATE OR REPLACE FUNCTION VOQ_ScoreHistory_refuse() RETURNS trigger
  LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  RAISE EXCEPTION 'VOQ_ScoreHistory rows cannot be changed or removed (%)', TG_OP;
END
$$
;
CREATE TRIGGER tr_VOQ_ScoreHistory_no_change BEFORE UPDATE OR DELETE ON VOQ_ScoreHistory
  FOR EACH ROW EXECUTE FUNCTION VOQ_ScoreHistory_refuse()
;
CREATE TRIGGER tr_VOQ_ScoreHistory_no_truncate BEFORE TRUNCATE ON VOQ_ScoreHistory
  FOR EACH STATEMENT EXECUTE FUNCTION VOQ_ScoreHistory_refuse()
;
-- The history row of each change of Sscore or Spassed, whoever sends the
-- UPDATE. The function runs as the tables' owner (the only role that may
-- insert history rows) and names its table by schema. Who: the person of a
-- personal account (the session's login role, a member of varnelo_students,
-- varnelo_teachers or varnelo_managers: s<Sno>, t<Tno>, m_<Mno>); otherwise
-- the session's varnelo.role and varnelo.account, which the client sets
-- (data/sessionwriter), or role "Database" with the login's name when it set
-- none. Where: the session's varnelo.host, else the client's address. When:
-- the server's clock at the statement. Dropped and made anew, so that it
-- belongs to whoever makes the tables.
DROP FUNCTION IF EXISTS VOQ_Reports_score_history() CASCADE
;
CREATE OR REPLACE FUNCTION VOQ_Reports_score_history() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  person_group TEXT;
  writer_role TEXT;
  writer_account TEXT;
BEGIN
  SELECT g.rolname INTO person_group
    FROM pg_catalog.pg_auth_members m
    JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
    JOIN pg_catalog.pg_roles r ON r.oid = m.member
   WHERE r.rolname = session_user
     AND g.rolname IN ('varnelo_students', 'varnelo_teachers', 'varnelo_managers')
   ORDER BY g.rolname
   LIMIT 1;
  writer_role := CASE person_group WHEN 'varnelo_students' THEN 'Student'
                                   WHEN 'varnelo_teachers' THEN 'Teacher'
                                   WHEN 'varnelo_managers' THEN 'Manager' END;
  IF writer_role IS NOT NULL THEN
    writer_account := substr(session_user::text, CASE writer_role WHEN 'Manager' THEN 3 ELSE 2 END);
  ELSIF COALESCE(current_setting('varnelo.role', true), '') <> '' THEN
    writer_role := current_setting('varnelo.role', true);
    writer_account := COALESCE(current_setting('varnelo.account', true), '');
  ELSE
    writer_role := 'Database';
    writer_account := session_user::text;
  END IF;
  INSERT INTO public.VOQ_ScoreHistory (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost)
  VALUES (NEW.Sno, NEW.Cno, NEW.Cyear, NEW.Csemester, NEW.Spassed, OLD.Sscore, NEW.Sscore, writer_role, writer_account,
          CAST(EXTRACT(EPOCH FROM statement_timestamp()) * 1000 AS BIGINT),
          COALESCE(NULLIF(current_setting('varnelo.host', true), ''), host(inet_client_addr()), 'local'));
  RETURN NULL;
END
$$
;
CREATE TRIGGER tr_VOQ_Reports_score_history AFTER UPDATE OF Sscore, Spassed ON VOQ_Reports
  FOR EACH ROW WHEN (OLD.Sscore IS DISTINCT FROM NEW.Sscore OR OLD.Spassed IS DISTINCT FROM NEW.Spassed)
  EXECUTE FUNCTION VOQ_Reports_score_history()
;
-- Seat limits and registration periods: a site's choices, held by the
-- database so that every desk agrees (set by varnelo-admin seats and
-- varnelo-admin registration; the client only reads them).
-- VOQ_Settings: one row per setting. "seats": "enforce" (an offering takes
-- at most its classroom's CLcontainer regular enrolments) or "display" (the
-- count is shown only); no row is "display".
CREATE TABLE VOQ_Settings (
  Name VARCHAR(200) NOT NULL PRIMARY KEY,
  Value VARCHAR(200) NOT NULL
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
  Ryear VARCHAR(200) NOT NULL,
  Rsemester INTEGER NOT NULL,
  Ropens BIGINT,
  Rcloses BIGINT,
  PRIMARY KEY (Ryear, Rsemester),
  CONSTRAINT ck_registration_semester CHECK (Rsemester IN (1, 2))
)
;
-- The seats of an offering taken in a term: its regular enrolment rows with
-- that course, teacher and classroom (any classroom when room is NULL, as for
-- physical education, whose rows have none). It runs as the tables' owner,
-- so that with personal accounts a student, who reads only their own rows,
-- counts every desk's (it tells the number, never whose rows they are). It
-- names its table by schema and searches pg_temp last, so that a temporary
-- table of the caller's named like it is never what it counts. Dropped and
-- made anew, so that it belongs to whoever makes the tables (varnelo-admin
-- then gives it to their owner, db/postgres/roles.sql).
DROP FUNCTION IF EXISTS varnelo_taken_seats(TEXT, TEXT, TEXT, TEXT, INTEGER)
;
CREATE OR REPLACE FUNCTION varnelo_taken_seats(course TEXT, teacher TEXT, room TEXT, term_year TEXT, term_semester INTEGER)
  RETURNS INTEGER
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT COUNT(*)::INTEGER FROM public.VOQ_Reports r
        WHERE r.Cno = course AND r.Tno = teacher AND (room IS NULL OR r.Clno = room)
          AND r.Cyear = term_year AND r.Csemester = term_semester AND r.Spassed = '1' $$
