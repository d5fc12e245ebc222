-- Access of personal database accounts (varnelo-admin accounts runs this as
-- the owner of the tables, inside one transaction; running it again gives the
-- same result). Each person logs in as a role of their own, a member of one of
-- three groups; the server decides what each group may read and change:
-- column privileges keep password columns (and teachers' wages, from
-- students) out of reach, and row-level security narrows students to their
-- own rows and teachers to the enrolments they teach. The owner is not
-- subject to row-level security, so a desk that connects as the owner (the
-- shared account) works as before.
--
-- A person's role is named after the account: s<Sno>, t<Tno>, m_<Mno>.
-- varnelo_account(prefix) gives the account of the session's role when the
-- role bears that prefix, NULL otherwise (so a policy of one group matches
-- nothing for another).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varnelo_students') THEN
    CREATE ROLE varnelo_students NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varnelo_teachers') THEN
    CREATE ROLE varnelo_teachers NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varnelo_managers') THEN
    CREATE ROLE varnelo_managers NOLOGIN;
  END IF;
END
$$
;
CREATE OR REPLACE FUNCTION varnelo_account(prefix TEXT) RETURNS TEXT
  LANGUAGE sql STABLE
  AS $$ SELECT CASE WHEN left(session_user::text, length(prefix)) = prefix
                    THEN substr(session_user::text, length(prefix) + 1) END $$
;
-- From nothing: no privilege of the groups (or of everyone) survives from an
-- earlier run, so a privilege taken out below is really gone.
REVOKE ALL ON VOQ_Students, VOQ_Teachers, VOQ_Managers, VOQ_Users, VOQ_Courses, VOQ_Classrooms,
  VOQ_Arrangecourses, VOQ_Reports, VOQ_LoginFailures, VOQ_ScoreHistory
  FROM PUBLIC, varnelo_students, varnelo_teachers, varnelo_managers
;
-- What every group reads whole: the course catalogue, the classrooms, the
-- offerings and the roles' permission strings.
GRANT SELECT ON VOQ_Courses, VOQ_Classrooms, VOQ_Arrangecourses, VOQ_Users
  TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- A log in and a log out mark the role as logged in or out.
GRANT UPDATE (Userstate) ON VOQ_Users TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- Students' records: public columns only, a student sees their own.
GRANT SELECT (Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage) ON VOQ_Students
  TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- Teachers' records: students see no wages; a teacher sees their own record.
GRANT SELECT (Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle) ON VOQ_Teachers TO varnelo_students
;
GRANT SELECT (Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages) ON VOQ_Teachers
  TO varnelo_teachers, varnelo_managers
;
GRANT SELECT (Mno, Mname) ON VOQ_Managers TO varnelo_managers
;
-- Enrolments: students choose and drop their own rows while they hold no
-- score; teachers write the score (and the make-up flag) of the rows they
-- teach; administrators read.
GRANT SELECT ON VOQ_Reports TO varnelo_students, varnelo_teachers, varnelo_managers
;
GRANT INSERT (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed), UPDATE (Tno, Tname, Clno, Clname), DELETE
  ON VOQ_Reports TO varnelo_students
;
GRANT UPDATE (Sscore, Spassed) ON VOQ_Reports TO varnelo_teachers
;
-- The history of scores: written by the teacher with the score, read by the
-- teacher of the rows and by administrators.
GRANT SELECT ON VOQ_ScoreHistory TO varnelo_teachers, varnelo_managers
;
GRANT INSERT (Sno, Cno, Cyear, Csemester, Spassed, Hold, Hnew, Hrole, Haccount, Hwhen, Hhost) ON VOQ_ScoreHistory
  TO varnelo_teachers
;
ALTER TABLE VOQ_Students ENABLE ROW LEVEL SECURITY
;
ALTER TABLE VOQ_Teachers ENABLE ROW LEVEL SECURITY
;
ALTER TABLE VOQ_Users ENABLE ROW LEVEL SECURITY
;
ALTER TABLE VOQ_Reports ENABLE ROW LEVEL SECURITY
;
ALTER TABLE VOQ_ScoreHistory ENABLE ROW LEVEL SECURITY
;
DROP POLICY IF EXISTS own_record ON VOQ_Students
;
CREATE POLICY own_record ON VOQ_Students TO varnelo_students
  USING (Sno = varnelo_account('s'))
;
DROP POLICY IF EXISTS every_record ON VOQ_Students
;
CREATE POLICY every_record ON VOQ_Students TO varnelo_teachers, varnelo_managers
  USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS own_record ON VOQ_Teachers
;
CREATE POLICY own_record ON VOQ_Teachers TO varnelo_teachers
  USING (Tno = varnelo_account('t'))
;
DROP POLICY IF EXISTS every_record ON VOQ_Teachers
;
CREATE POLICY every_record ON VOQ_Teachers TO varnelo_students, varnelo_managers
  USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS read_roles ON VOQ_Users
;
CREATE POLICY read_roles ON VOQ_Users FOR SELECT TO varnelo_students, varnelo_teachers, varnelo_managers
  USING (true)
;
DROP POLICY IF EXISTS students_state ON VOQ_Users
;
CREATE POLICY students_state ON VOQ_Users FOR UPDATE TO varnelo_students
  USING (Usertype = 'Student') WITH CHECK (Usertype = 'Student')
;
DROP POLICY IF EXISTS teachers_state ON VOQ_Users
;
CREATE POLICY teachers_state ON VOQ_Users FOR UPDATE TO varnelo_teachers
  USING (Usertype = 'Teacher') WITH CHECK (Usertype = 'Teacher')
;
DROP POLICY IF EXISTS managers_state ON VOQ_Users
;
CREATE POLICY managers_state ON VOQ_Users FOR UPDATE TO varnelo_managers
  USING (Usertype = 'Manager') WITH CHECK (Usertype = 'Manager')
;
DROP POLICY IF EXISTS own_enrolments ON VOQ_Reports
;
CREATE POLICY own_enrolments ON VOQ_Reports FOR SELECT TO varnelo_students
  USING (Sno = varnelo_account('s'))
;
DROP POLICY IF EXISTS choose_course ON VOQ_Reports
;
CREATE POLICY choose_course ON VOQ_Reports FOR INSERT TO varnelo_students
  WITH CHECK (Sno = varnelo_account('s') AND Sscore IS NULL)
;
DROP POLICY IF EXISTS change_choice ON VOQ_Reports
;
CREATE POLICY change_choice ON VOQ_Reports FOR UPDATE TO varnelo_students
  USING (Sno = varnelo_account('s') AND Sscore IS NULL)
  WITH CHECK (Sno = varnelo_account('s') AND Sscore IS NULL)
;
DROP POLICY IF EXISTS drop_course ON VOQ_Reports
;
CREATE POLICY drop_course ON VOQ_Reports FOR DELETE TO varnelo_students
  USING (Sno = varnelo_account('s') AND Sscore IS NULL)
;
DROP POLICY IF EXISTS taught_enrolments ON VOQ_Reports
;
CREATE POLICY taught_enrolments ON VOQ_Reports TO varnelo_teachers
  USING (Tno = varnelo_account('t')) WITH CHECK (Tno = varnelo_account('t'))
;
DROP POLICY IF EXISTS every_enrolment ON VOQ_Reports
;
CREATE POLICY every_enrolment ON VOQ_Reports FOR SELECT TO varnelo_managers
  USING (true)
;
-- Whether the session's teacher teaches the enrolment (a function, so that
-- the policy below does not tie VOQ_ScoreHistory to VOQ_Reports: the tables
-- can still be dropped one by one).
CREATE OR REPLACE FUNCTION varnelo_teaches(student TEXT, course TEXT, year TEXT, semester INTEGER) RETURNS BOOLEAN
  LANGUAGE sql STABLE
  AS $$ SELECT EXISTS (SELECT 1 FROM VOQ_Reports r
                       WHERE r.Sno = student AND r.Cno = course AND r.Cyear = year AND r.Csemester = semester
                         AND r.Tno = varnelo_account('t')) $$
;
DROP POLICY IF EXISTS taught_history ON VOQ_ScoreHistory
;
CREATE POLICY taught_history ON VOQ_ScoreHistory TO varnelo_teachers
  USING (varnelo_teaches(Sno, Cno, Cyear, Csemester))
  WITH CHECK (Haccount = varnelo_account('t') AND varnelo_teaches(Sno, Cno, Cyear, Csemester))
;
DROP POLICY IF EXISTS every_history ON VOQ_ScoreHistory
;
CREATE POLICY every_history ON VOQ_ScoreHistory FOR SELECT TO varnelo_managers
  USING (true)
;
-- Administrators create, re-password and drop the roles of the students and
-- teachers they add, change and delete in the records windows, in the same
-- transaction as the record, through these functions: they run with the
-- owner's right to manage roles and check what they are asked (the caller
-- is an administrator; the role is s<Sno> or t<Tno> of a record, which
-- exists when the role is made or changed and is gone when it is dropped;
-- the password comes as a SCRAM verifier, never in the clear).
CREATE OR REPLACE FUNCTION varnelo_person_group(person TEXT) RETURNS TEXT
  LANGUAGE sql STABLE SET search_path = pg_catalog, public
  AS $$ SELECT CASE WHEN left(person, 1) = 's' THEN 'varnelo_students'
                    WHEN left(person, 1) = 't' THEN 'varnelo_teachers' END $$
;
CREATE OR REPLACE FUNCTION varnelo_person_exists(person TEXT) RETURNS BOOLEAN
  LANGUAGE sql STABLE SET search_path = pg_catalog, public
  AS $$ SELECT CASE WHEN left(person, 1) = 's' THEN EXISTS (SELECT 1 FROM VOQ_Students WHERE Sno = substr(person, 2))
                    WHEN left(person, 1) = 't' THEN EXISTS (SELECT 1 FROM VOQ_Teachers WHERE Tno = substr(person, 2))
                    ELSE false END $$
;
CREATE OR REPLACE FUNCTION varnelo_person_role_state(person TEXT) RETURNS TEXT
  LANGUAGE plpgsql STABLE SET search_path = pg_catalog, public AS $$
BEGIN
  IF NOT pg_has_role(session_user, 'varnelo_managers', 'MEMBER') THEN
    RAISE EXCEPTION 'only administrators manage the accounts of students and teachers';
  END IF;
  IF varnelo_person_group(person) IS NULL THEN
    RAISE EXCEPTION 'not the role of a student or teacher: %', person;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = person) THEN
    RETURN 'none';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member JOIN pg_roles g ON g.oid = m.roleid
             WHERE r.rolname = person AND g.rolname = varnelo_person_group(person)) THEN
    RETURN 'member';
  END IF;
  RAISE EXCEPTION 'the role % exists and is not a Varnelo account', person;
END
$$
;
CREATE OR REPLACE FUNCTION varnelo_check_verifier(verifier TEXT) RETURNS void
  LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'not a SCRAM password verifier';
  END IF;
END
$$
;
CREATE OR REPLACE FUNCTION varnelo_create_person(person TEXT, verifier TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
  PERFORM varnelo_check_verifier(verifier);
  IF NOT varnelo_person_exists(person) THEN
    RAISE EXCEPTION 'no record for the role %', person;
  END IF;
  IF varnelo_person_role_state(person) = 'none' THEN
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', person, verifier, varnelo_person_group(person));
  ELSE
    EXECUTE format('ALTER ROLE %I PASSWORD %L', person, verifier);
  END IF;
END
$$
;
CREATE OR REPLACE FUNCTION varnelo_set_person_password(person TEXT, verifier TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
  PERFORM varnelo_check_verifier(verifier);
  IF NOT varnelo_person_exists(person) OR varnelo_person_role_state(person) <> 'member' THEN
    RAISE EXCEPTION 'no account %', person;
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', person, verifier);
END
$$
;
CREATE OR REPLACE FUNCTION varnelo_drop_person(person TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
  IF varnelo_person_exists(person) THEN
    RAISE EXCEPTION 'the record of % is still there', person;
  END IF;
  IF varnelo_person_role_state(person) = 'member' THEN
    EXECUTE format('DROP ROLE %I', person);
  END IF;
END
$$
;
REVOKE ALL ON FUNCTION varnelo_create_person(TEXT, TEXT), varnelo_set_person_password(TEXT, TEXT),
  varnelo_drop_person(TEXT), varnelo_person_exists(TEXT), varnelo_person_role_state(TEXT) FROM PUBLIC
;
GRANT EXECUTE ON FUNCTION varnelo_create_person(TEXT, TEXT), varnelo_set_person_password(TEXT, TEXT),
  varnelo_drop_person(TEXT) TO varnelo_managers
;
-- Seat limits and registration periods: set by the administrators' tools
-- (varnelo-admin seats and registration, as the tables' owner); every group
-- reads them, none writes them. The seats an offering has taken are counted
-- by varnelo_taken_seats() (schema.sql), which runs as the owner: a student
-- counts every desk's rows without reading them.
REVOKE ALL ON VOQ_Settings, VOQ_RegistrationPeriods
  FROM PUBLIC, varnelo_students, varnelo_teachers, varnelo_managers
;
GRANT SELECT ON VOQ_Settings, VOQ_RegistrationPeriods TO varnelo_students, varnelo_teachers, varnelo_managers
