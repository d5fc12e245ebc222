-- The tables' owner and the desk (PostgreSQL). varnelo-admin create, demo,
-- generate, upgrade and accounts run this in their transaction, as a login
-- that may create roles (CREATEROLE) and owns the database or its schema
-- public; running it again gives the same result.
--
-- varnelo_owner (no login) owns the tables and the trigger functions; the
-- login that runs varnelo-admin is made a member of it. Nobody works at a
-- desk as the owner.
--
-- varnelo_desk is the login of shared accounts (accounts=shared): every desk
-- connects as it and the client decides who may do what. It may read and
-- write what the windows read and write, and no more: it owns nothing, so it
-- cannot change or drop a table or a trigger; it may not insert, change or
-- remove a history row (the trigger on VOQ_Reports writes those as the
-- owner); it inserts enrolments without a score and writes no key column of
-- one. It logs in once it has a password (psql's \password varnelo_desk).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'varnelo_owner') THEN
    CREATE ROLE varnelo_owner NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'varnelo_desk') THEN
    CREATE ROLE varnelo_desk LOGIN;
  END IF;
  IF NOT pg_catalog.pg_has_role(current_user, 'varnelo_owner', 'USAGE') THEN
    EXECUTE format('GRANT varnelo_owner TO %I', current_user);
  END IF;
END
$$
;
-- A new owner must be able to create in the schema of its tables.
GRANT USAGE, CREATE ON SCHEMA public TO varnelo_owner
;
ALTER TABLE public.VOQ_Students OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Teachers OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Managers OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Users OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Courses OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Classrooms OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Arrangecourses OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Reports OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_LoginFailures OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_LoginChecks OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_ScoreHistory OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_Settings OWNER TO varnelo_owner
;
ALTER TABLE public.VOQ_RegistrationPeriods OWNER TO varnelo_owner
;
-- The history's trigger function inserts as its owner, which must own the table.
ALTER FUNCTION public.VOQ_Reports_score_history() OWNER TO varnelo_owner
;
ALTER FUNCTION public.VOQ_ScoreHistory_refuse() OWNER TO varnelo_owner
;
-- The seat count reads every desk's rows as its owner.
ALTER FUNCTION public.varnelo_taken_seats(TEXT, TEXT, TEXT, TEXT, INTEGER) OWNER TO varnelo_owner
;
-- The desk's rights, from nothing.
REVOKE ALL ON public.VOQ_Students, public.VOQ_Teachers, public.VOQ_Managers, public.VOQ_Users, public.VOQ_Courses,
  public.VOQ_Classrooms, public.VOQ_Arrangecourses, public.VOQ_Reports, public.VOQ_LoginFailures, public.VOQ_LoginChecks,
  public.VOQ_ScoreHistory, public.VOQ_Settings, public.VOQ_RegistrationPeriods
  FROM varnelo_desk
;
-- Read whole: the catalogue, the offerings, the classrooms, the history, the
-- seat limits and the registration periods (varnelo-admin sets those).
GRANT SELECT ON public.VOQ_Courses, public.VOQ_Classrooms, public.VOQ_Arrangecourses, public.VOQ_ScoreHistory,
  public.VOQ_Settings, public.VOQ_RegistrationPeriods
  TO varnelo_desk
;
-- The login reads the roles' permission strings and marks a role logged in or out.
GRANT SELECT, UPDATE (Userstate) ON public.VOQ_Users TO varnelo_desk
;
-- The records windows add, change and delete students and teachers; the
-- login and the change of password read and write the password columns; the
-- failed logins are counted per account and desk (a success removes the
-- desk's count).
GRANT SELECT, INSERT, UPDATE, DELETE ON public.VOQ_Students, public.VOQ_Teachers, public.VOQ_LoginFailures
  TO varnelo_desk
;
-- The account's password checks of the minute from every desk: counted,
-- never removed.
GRANT SELECT, INSERT, UPDATE ON public.VOQ_LoginChecks TO varnelo_desk
;
GRANT SELECT, UPDATE (Mpassword) ON public.VOQ_Managers TO varnelo_desk
;
-- The selection windows enrol (without a score), choose a teacher and a
-- classroom and drop; the roster writes the score and the make-up flag.
GRANT SELECT, INSERT (Sno, Cno, Tno, Tname, Clno, Clname, Cyear, Csemester, Spassed),
  UPDATE (Tno, Tname, Clno, Clname, Sscore, Spassed), DELETE ON public.VOQ_Reports TO varnelo_desk
;
-- No temporary tables for the desk (nor anyone but the database's owner),
-- as far as the owner's rights allow.
DO $$
BEGIN
  EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC, varnelo_desk', current_database());
EXCEPTION WHEN insufficient_privilege THEN
  RAISE WARNING 'only the owner of database % can take TEMPORARY from its users', current_database();
END
$$
