-- Access of personal database accounts (varnelo-admin accounts runs this as
-- a member of the tables' owner role, after db/postgres/roles.sql, inside one
-- transaction; running it again gives the same result). Each person logs in
-- as a role of their own, a member of one of three groups; the server decides
-- what each group may read and change:
-- column privileges keep password columns (and teachers' wages, from
-- students) out of reach, and row-level security narrows students to their
-- own rows and teachers to the enrolments they teach. The tables' owner is
-- not subject to row-level security; the desk login of shared accounts has
-- a policy of its own that lets it see every row.
--
-- A person's role is named after the account: s<Sno>, t<Tno>, m_<Mno>.
-- varnelo_account(prefix) gives the account of the session's role when the
-- role bears that prefix, NULL otherwise (so a policy of one group matches
-- nothing for another).
--
-- Nothing here depends on a person's search_path: every function names its
-- tables and the functions it calls by schema (public.) and sets its own
-- search_path with pg_temp last, so a temporary table or function of a
-- person's session named like a real one is never what a policy reads; and
-- the people may not make temporary tables at all (the end of this file).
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
CREATE OR REPLACE FUNCTION public.varnelo_account(prefix TEXT) RETURNS TEXT
  LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT CASE WHEN left(session_user::text, length(prefix)) = prefix
                    THEN substr(session_user::text, length(prefix) + 1) END $$
;
-- From nothing: no privilege of the groups (or of everyone) survives from an
-- earlier run, so a privilege taken out below is really gone.
REVOKE ALL ON public.VOQ_Students, public.VOQ_Teachers, public.VOQ_Managers, public.VOQ_Users, public.VOQ_Courses,
  public.VOQ_Classrooms, public.VOQ_Arrangecourses, public.VOQ_Reports, public.VOQ_LoginFailures, public.VOQ_LoginChecks,
  public.VOQ_ScoreHistory
  FROM PUBLIC, varnelo_students, varnelo_teachers, varnelo_managers
;
-- What every group reads whole: the course catalogue, the classrooms, the
-- offerings and the roles' permission strings.
GRANT SELECT ON public.VOQ_Courses, public.VOQ_Classrooms, public.VOQ_Arrangecourses, public.VOQ_Users
  TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- A log in and a log out mark the role as logged in or out.
GRANT UPDATE (Userstate) ON public.VOQ_Users TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- Students' records: public columns only, a student sees their own.
GRANT SELECT (Sno, Sname, Scollege, Sspeciality, Syear, Sclass, Ssex, Sage) ON public.VOQ_Students
  TO varnelo_students, varnelo_teachers, varnelo_managers
;
-- Teachers' records: students see no wages; a teacher sees their own record.
GRANT SELECT (Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle) ON public.VOQ_Teachers TO varnelo_students
;
GRANT SELECT (Tno, Tname, Tsex, Tage, Tcollege, Tdept, Ttitle, Twages) ON public.VOQ_Teachers
  TO varnelo_teachers, varnelo_managers
;
GRANT SELECT (Mno, Mname) ON public.VOQ_Managers TO varnelo_managers
;
-- Enrolments: students choose and drop their own rows while they hold no
-- score; teachers write the score (and the make-up flag) of the rows they
-- teach; administrators read.
GRANT SELECT ON public.VOQ_Reports TO varnelo_students, varnelo_teachers, varnelo_managers
;
GRANT INSERT (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed), UPDATE (Tno, Tname, Clno, Clname), DELETE
  ON public.VOQ_Reports TO varnelo_students
;
GRANT UPDATE (Sscore, Spassed) ON public.VOQ_Reports TO varnelo_teachers
;
-- The history of scores: written by the database with each change of a score
-- (the trigger on VOQ_Reports, as the tables' owner), never by a person; read
-- by the teacher of the rows and by administrators.
GRANT SELECT ON public.VOQ_ScoreHistory TO varnelo_teachers, varnelo_managers
;
ALTER TABLE public.VOQ_Students ENABLE ROW LEVEL SECURITY
;
ALTER TABLE public.VOQ_Teachers ENABLE ROW LEVEL SECURITY
;
ALTER TABLE public.VOQ_Users ENABLE ROW LEVEL SECURITY
;
ALTER TABLE public.VOQ_Reports ENABLE ROW LEVEL SECURITY
;
ALTER TABLE public.VOQ_ScoreHistory ENABLE ROW LEVEL SECURITY
;
-- The desk login of shared accounts (db/postgres/roles.sql, which makes it)
-- sees and writes every row it has the rights for, as before row-level
-- security, so that desks with accounts=shared keep working beside personal
-- accounts; a site where every desk has gone personal takes its password away.
DROP POLICY IF EXISTS desk ON public.VOQ_Students
;
CREATE POLICY desk ON public.VOQ_Students TO varnelo_desk USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS desk ON public.VOQ_Teachers
;
CREATE POLICY desk ON public.VOQ_Teachers TO varnelo_desk USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS desk ON public.VOQ_Users
;
CREATE POLICY desk ON public.VOQ_Users TO varnelo_desk USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS desk ON public.VOQ_Reports
;
CREATE POLICY desk ON public.VOQ_Reports TO varnelo_desk USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS desk ON public.VOQ_ScoreHistory
;
CREATE POLICY desk ON public.VOQ_ScoreHistory TO varnelo_desk USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS own_record ON public.VOQ_Students
;
CREATE POLICY own_record ON public.VOQ_Students TO varnelo_students
  USING (Sno = public.varnelo_account('s'))
;
DROP POLICY IF EXISTS every_record ON public.VOQ_Students
;
CREATE POLICY every_record ON public.VOQ_Students TO varnelo_teachers, varnelo_managers
  USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS own_record ON public.VOQ_Teachers
;
CREATE POLICY own_record ON public.VOQ_Teachers TO varnelo_teachers
  USING (Tno = public.varnelo_account('t'))
;
DROP POLICY IF EXISTS every_record ON public.VOQ_Teachers
;
CREATE POLICY every_record ON public.VOQ_Teachers TO varnelo_students, varnelo_managers
  USING (true) WITH CHECK (true)
;
DROP POLICY IF EXISTS read_roles ON public.VOQ_Users
;
CREATE POLICY read_roles ON public.VOQ_Users FOR SELECT TO varnelo_students, varnelo_teachers, varnelo_managers
  USING (true)
;
DROP POLICY IF EXISTS students_state ON public.VOQ_Users
;
CREATE POLICY students_state ON public.VOQ_Users FOR UPDATE TO varnelo_students
  USING (Usertype = 'Student') WITH CHECK (Usertype = 'Student')
;
DROP POLICY IF EXISTS teachers_state ON public.VOQ_Users
;
CREATE POLICY teachers_state ON public.VOQ_Users FOR UPDATE TO varnelo_teachers
  USING (Usertype = 'Teacher') WITH CHECK (Usertype = 'Teacher')
;
DROP POLICY IF EXISTS managers_state ON public.VOQ_Users
;
CREATE POLICY managers_state ON public.VOQ_Users FOR UPDATE TO varnelo_managers
  USING (Usertype = 'Manager') WITH CHECK (Usertype = 'Manager')
;
DROP POLICY IF EXISTS own_enrolments ON public.VOQ_Reports
;
CREATE POLICY own_enrolments ON public.VOQ_Reports FOR SELECT TO varnelo_students
  USING (Sno = public.varnelo_account('s'))
;
-- A student writes only the rows a selection window writes: their own
-- regular record (Spassed '1') without a score, of an offering that exists
-- for the course, with its teacher and classroom, as each kind of course's
-- window lists them (selection/statements.h): a compulsory course offered to
-- the student's college and speciality in the row's term, with the teacher
-- and classroom of one of those offerings or without either (the rows the
-- compulsory window enrols in at opening); a limited elective offered to the
-- college and speciality in the term, with its teacher and classroom; a
-- public elective with the teacher and classroom of any of its offerings,
-- and physical education with the teacher of any of its offerings and no
-- classroom (those windows list every offering of the kind, whatever its
-- term). The student's college and speciality are their own record's.
CREATE OR REPLACE FUNCTION public.varnelo_offered(student TEXT, course TEXT, teacher TEXT, room TEXT, year TEXT,
                                                  semester INTEGER) RETURNS BOOLEAN
  LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT EXISTS (
          SELECT 1
          FROM public.VOQ_Arrangecourses a
          JOIN public.VOQ_Courses c ON c.Cno = a.Cno
          JOIN public.VOQ_Students s ON s.Sno = student
          WHERE a.Cno = course
            AND CASE c.Ctype
                  WHEN '必修课' THEN a.Acollege = s.Scollege AND a.Aspeciality = s.Sspeciality
                                  AND a.Ayear = year AND a.Asemester = semester
                                  AND ((teacher IS NULL AND room IS NULL) OR (a.Tno = teacher AND a.Clno = room))
                  WHEN '限选课' THEN a.Acollege = s.Scollege AND a.Aspeciality = s.Sspeciality
                                  AND a.Ayear = year AND a.Asemester = semester AND a.Tno = teacher AND a.Clno = room
                  WHEN '公选课' THEN a.Tno = teacher AND a.Clno = room
                  WHEN '体育课' THEN a.Tno = teacher AND room IS NULL
                  ELSE false
                END) $$
;
DROP POLICY IF EXISTS choose_course ON public.VOQ_Reports
;
CREATE POLICY choose_course ON public.VOQ_Reports FOR INSERT TO varnelo_students
  WITH CHECK (Sno = public.varnelo_account('s') AND Sscore IS NULL AND Spassed = '1'
              AND public.varnelo_offered(Sno, Cno, Tno, Clno, Cyear, Csemester))
;
DROP POLICY IF EXISTS change_choice ON public.VOQ_Reports
;
CREATE POLICY change_choice ON public.VOQ_Reports FOR UPDATE TO varnelo_students
  USING (Sno = public.varnelo_account('s') AND Sscore IS NULL AND Spassed = '1')
  WITH CHECK (Sno = public.varnelo_account('s') AND Sscore IS NULL AND Spassed = '1'
              AND public.varnelo_offered(Sno, Cno, Tno, Clno, Cyear, Csemester))
;
DROP POLICY IF EXISTS drop_course ON public.VOQ_Reports
;
CREATE POLICY drop_course ON public.VOQ_Reports FOR DELETE TO varnelo_students
  USING (Sno = public.varnelo_account('s') AND Sscore IS NULL AND Spassed = '1')
;
-- The teacher's name and the classroom's label of an enrolment are the
-- database's copies of the chosen teacher's and classroom's (as the
-- offerings show them), whatever the writer sends for them.
CREATE OR REPLACE FUNCTION public.varnelo_enrolment_names() RETURNS trigger
  LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  NEW.Tname := (SELECT t.Tname FROM public.VOQ_Teachers t WHERE t.Tno = NEW.Tno);
  NEW.Clname := (SELECT COALESCE(r.CLbuild, '') || COALESCE(r.CLflag, '') || COALESCE(r.CLnum, '')
                 FROM public.VOQ_Classrooms r WHERE r.Clno = NEW.Clno);
  RETURN NEW;
END
$$
;
DROP TRIGGER IF EXISTS tr_VOQ_Reports_names ON public.VOQ_Reports
;
CREATE TRIGGER tr_VOQ_Reports_names BEFORE INSERT OR UPDATE OF Tno, Tname, Clno, Clname ON public.VOQ_Reports
  FOR EACH ROW EXECUTE FUNCTION public.varnelo_enrolment_names()
;
DROP POLICY IF EXISTS taught_enrolments ON public.VOQ_Reports
;
CREATE POLICY taught_enrolments ON public.VOQ_Reports TO varnelo_teachers
  USING (Tno = public.varnelo_account('t')) WITH CHECK (Tno = public.varnelo_account('t'))
;
DROP POLICY IF EXISTS every_enrolment ON public.VOQ_Reports
;
CREATE POLICY every_enrolment ON public.VOQ_Reports FOR SELECT TO varnelo_managers
  USING (true)
;
-- Whether the session's teacher teaches the enrolment (a function, so that
-- the policy below does not tie VOQ_ScoreHistory to VOQ_Reports: the tables
-- can still be dropped one by one).
CREATE OR REPLACE FUNCTION public.varnelo_teaches(student TEXT, course TEXT, year TEXT, semester INTEGER) RETURNS BOOLEAN
  LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT EXISTS (SELECT 1 FROM public.VOQ_Reports r
                       WHERE r.Sno = student AND r.Cno = course AND r.Cyear = year AND r.Csemester = semester
                         AND r.Tno = public.varnelo_account('t')) $$
;
DROP POLICY IF EXISTS taught_history ON public.VOQ_ScoreHistory
;
CREATE POLICY taught_history ON public.VOQ_ScoreHistory FOR SELECT TO varnelo_teachers
  USING (public.varnelo_teaches(Sno, Cno, Cyear, Csemester))
;
DROP POLICY IF EXISTS every_history ON public.VOQ_ScoreHistory
;
CREATE POLICY every_history ON public.VOQ_ScoreHistory FOR SELECT TO varnelo_managers
  USING (true)
;
-- Administrators create, re-password and drop the roles of the students and
-- teachers they add, change and delete in the records windows, in the same
-- transaction as the record, through these functions: they run with the
-- owner's right to manage roles and check what they are asked (the caller
-- is an administrator; the role is s<Sno> or t<Tno> of a record, which
-- exists when the role is made or changed and is gone when it is dropped;
-- the password comes as a SCRAM verifier, never in the clear).
CREATE OR REPLACE FUNCTION public.varnelo_person_group(person TEXT) RETURNS TEXT
  LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT CASE WHEN left(person, 1) = 's' THEN 'varnelo_students'
                    WHEN left(person, 1) = 't' THEN 'varnelo_teachers' END $$
;
CREATE OR REPLACE FUNCTION public.varnelo_person_exists(person TEXT) RETURNS BOOLEAN
  LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
  AS $$ SELECT CASE WHEN left(person, 1) = 's' THEN EXISTS (SELECT 1 FROM public.VOQ_Students WHERE Sno = substr(person, 2))
                    WHEN left(person, 1) = 't' THEN EXISTS (SELECT 1 FROM public.VOQ_Teachers WHERE Tno = substr(person, 2))
                    ELSE false END $$
;
CREATE OR REPLACE FUNCTION public.varnelo_person_role_state(person TEXT) RETURNS TEXT
  LANGUAGE plpgsql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF NOT pg_has_role(session_user, 'varnelo_managers', 'MEMBER') THEN
    RAISE EXCEPTION 'only administrators manage the accounts of students and teachers';
  END IF;
  IF public.varnelo_person_group(person) IS NULL THEN
    RAISE EXCEPTION 'not the role of a student or teacher: %', person;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = person) THEN
    RETURN 'none';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member JOIN pg_roles g ON g.oid = m.roleid
             WHERE r.rolname = person AND g.rolname = public.varnelo_person_group(person)) THEN
    RETURN 'member';
  END IF;
  RAISE EXCEPTION 'the role % exists and is not a Varnelo account', person;
END
$$
;
CREATE OR REPLACE FUNCTION public.varnelo_check_verifier(verifier TEXT) RETURNS void
  LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'not a SCRAM password verifier';
  END IF;
END
$$
;
CREATE OR REPLACE FUNCTION public.varnelo_create_person(person TEXT, verifier TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM public.varnelo_check_verifier(verifier);
  IF NOT public.varnelo_person_exists(person) THEN
    RAISE EXCEPTION 'no record for the role %', person;
  END IF;
  IF public.varnelo_person_role_state(person) = 'none' THEN
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', person, verifier, public.varnelo_person_group(person));
  ELSE
    EXECUTE format('ALTER ROLE %I PASSWORD %L', person, verifier);
  END IF;
END
$$
;
CREATE OR REPLACE FUNCTION public.varnelo_set_person_password(person TEXT, verifier TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM public.varnelo_check_verifier(verifier);
  IF NOT public.varnelo_person_exists(person) OR public.varnelo_person_role_state(person) <> 'member' THEN
    RAISE EXCEPTION 'no account %', person;
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', person, verifier);
END
$$
;
CREATE OR REPLACE FUNCTION public.varnelo_drop_person(person TEXT) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF public.varnelo_person_exists(person) THEN
    RAISE EXCEPTION 'the record of % is still there', person;
  END IF;
  IF public.varnelo_person_role_state(person) = 'member' THEN
    EXECUTE format('DROP ROLE %I', person);
  END IF;
END
$$
;
REVOKE ALL ON FUNCTION public.varnelo_create_person(TEXT, TEXT), public.varnelo_set_person_password(TEXT, TEXT),
  public.varnelo_drop_person(TEXT), public.varnelo_person_exists(TEXT), public.varnelo_person_role_state(TEXT) FROM PUBLIC
;
GRANT EXECUTE ON FUNCTION public.varnelo_create_person(TEXT, TEXT), public.varnelo_set_person_password(TEXT, TEXT),
  public.varnelo_drop_person(TEXT) TO varnelo_managers
;
-- No person makes temporary tables (a table of theirs named like a real one
-- would stand first in their own search path). Taken from everyone as far as
-- the owner's rights allow: the database's owner and superusers keep it, and
-- only the database's owner may take it from PUBLIC.
DO $$
BEGIN
  EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC, varnelo_students, varnelo_teachers, varnelo_managers',
                 current_database());
EXCEPTION WHEN insufficient_privilege THEN
  RAISE WARNING 'only the owner of database % can take TEMPORARY from its users', current_database();
END
$$
;
-- Seat limits and registration periods: set by the administrators' tools
-- (varnelo-admin seats and registration, as the tables' owner); every group
-- reads them, none writes them. The seats an offering has taken are counted
-- by public.varnelo_taken_seats() (schema.sql), which runs as the owner: a
-- student counts every desk's rows without reading them.
REVOKE ALL ON public.VOQ_Settings, public.VOQ_RegistrationPeriods
  FROM PUBLIC, varnelo_students, varnelo_teachers, varnelo_managers
;
GRANT SELECT ON public.VOQ_Settings, public.VOQ_RegistrationPeriods TO varnelo_students, varnelo_teachers, varnelo_managers
