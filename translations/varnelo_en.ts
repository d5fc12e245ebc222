<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ChromeWindow</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>学生管理</source>
        <translation>Students</translation>
    </message>
    <message>
        <source>教师管理</source>
        <translation>Teachers</translation>
    </message>
    <message>
        <source>公共查询</source>
        <translation>Lookup</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>用户登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>用户注销</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>系统退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>信息浏览</source>
        <translation>My details</translation>
    </message>
    <message>
        <source>选课系统</source>
        <translation>Courses</translation>
    </message>
    <message>
        <source>查询系统</source>
        <translation>Grade query</translation>
    </message>
    <message>
        <source>全体学生查询</source>
        <translation>All students</translation>
    </message>
    <message>
        <source>全体教师查询</source>
        <translation>All teachers</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>Clock</name>
    <message>
        <source>当前时间：</source>
        <translation>Time: </translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>与数据库的连接已断开，下次操作时将重新连接。</source>
        <translation>The connection to the database was lost; it will be made again at the next action.</translation>
    </message>
    <message>
        <source>数据库正忙（另一处正在写入），请稍后再试。</source>
        <translation>The database is busy (being written elsewhere); please try again shortly.</translation>
    </message>
    <message>
        <source>数据库文件中没有表：%1（请先用 varnelo-admin 创建数据库）</source>
        <translation>The database file holds no tables: %1 (create the database with varnelo-admin first)</translation>
    </message>
    <message>
        <source>数据库文件不存在：%1（请先用 varnelo-admin 创建数据库）</source>
        <translation>The database file does not exist: %1 (create the database with varnelo-admin first)</translation>
    </message>
    <message>
        <source>数据库驱动不可用：%1</source>
        <translation>Database driver not available: %1</translation>
    </message>
    <message>
        <source>无法连接数据库</source>
        <translation>Cannot connect to the database</translation>
    </message>
    <message>
        <source>表格已关闭</source>
        <translation>The grid has been closed</translation>
    </message>
    <message>
        <source>libsodium 初始化失败</source>
        <translation>libsodium failed to initialise</translation>
    </message>
    <message>
        <source>密码散列失败（内存不足）</source>
        <translation>Password hashing failed (out of memory)</translation>
    </message>
    <message>
        <source>数据库连接未打开</source>
        <translation>The database connection is not open</translation>
    </message>
    <message>
        <source>请先登录：每人以自己的账号连接数据库</source>
        <translation>Please log in first: everyone connects to the database with their own account</translation>
    </message>
    <message>
        <source>数据库缺少本版本需要的表（%1），请管理员运行 varnelo-admin upgrade。</source>
        <translation>The database lacks tables this version needs (%1): an administrator must run varnelo-admin upgrade.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>数据库文件只读：%1，请检查文件权限。</source>
        <translation>The database file is read-only: %1. Check the file&apos;s permissions.</translation>
    </message>
    <message>
        <source>数据库文件所在的文件夹只读：%1，请检查文件夹权限。</source>
        <translation>The database file&apos;s folder is read-only: %1. Check the folder&apos;s permissions.</translation>
    </message>
    <message>
        <source>数据库文件已损坏：%1</source>
        <translation>The database file is damaged: %1</translation>
    </message>
    <message>
        <source>PostgreSQL 连接参数 %1 的值含有分号“;”，Qt 的 PostgreSQL 驱动无法传递</source>
        <translation>The PostgreSQL connection parameter %1 holds a semicolon (;), which Qt&apos;s PostgreSQL driver cannot pass on</translation>
    </message>
    <message>
        <source>数据库服务器在 %1 秒内没有应答。</source>
        <translation>The database server did not answer within %1 seconds.</translation>
    </message>
    <message>
        <source>已取消，这一步操作没有执行。</source>
        <translation>Cancelled: this step was not carried out.</translation>
    </message>
    <message>
        <source>已取消等待；数据库服务器没有应答，这一步操作可能没有完成。</source>
        <translation>Stopped waiting: the database server did not answer, and this step may not have been completed.</translation>
    </message>
    <message>
        <source>数据库服务器正在处理上一条语句，请稍后再试。</source>
        <translation>The database server is still working on the previous statement; please try again shortly.</translation>
    </message>
    <message>
        <source>已取消连接数据库服务器。</source>
        <translation>Cancelled connecting to the database server.</translation>
    </message>
    <message>
        <source>输入的内容超出数据库允许的长度，请缩短后再试。</source>
        <translation>The text is longer than the database allows; please shorten it and try again.</translation>
    </message>
    <message>
        <source>触发器</source>
        <translation>trigger</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>view</translation>
    </message>
    <message>
        <source>表</source>
        <translation>table</translation>
    </message>
    <message>
        <source>数据库文件含有本程序不认识的%1：%2，为安全起见不能使用，请管理员检查该文件。</source>
        <translation>The database file holds a %1 this program does not know: %2. For safety it cannot be used; please ask an administrator to check the file.</translation>
    </message>
    <message>
        <source>备用服务器的数据落后约 %1 秒，最近的修改可能尚未显示。</source>
        <translation>The standby server&apos;s data is about %1 seconds behind; the latest changes may not be shown yet.</translation>
    </message>
</context>
<context>
    <name>GradeSheet</name>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>人数：%1&#x3000;&#x3000;平均分：%2&#x3000;&#x3000;最高分：%3&#x3000;&#x3000;最低分：%4&#x3000;&#x3000;及格率：%5</source>
        <translation>Students: %1    Average: %2    Highest: %3    Lowest: %4    Pass rate: %5</translation>
    </message>
    <message>
        <source>%1 学年第 %2 学期</source>
        <translation>Academic year %1, term %2</translation>
    </message>
    <message>
        <source>%1 %2 级 %3 班</source>
        <translation>%1, entry year %2, class %3</translation>
    </message>
    <message>
        <source>&lt;h2 align=&quot;center&quot;%1&gt;学生成绩单&lt;/h2&gt;</source>
        <translation>&lt;h2 align=&quot;center&quot;%1&gt;Grade Sheet&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>学号</source>
        <translation>Student ID</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>成绩</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>补考</source>
        <translation>Make-up exam</translation>
    </message>
    <message>
        <source>&lt;p&gt;%1 没有学生选课记录。&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1: no students enrolled.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size:9pt&quot;&gt;统计不含补考记录；及格为 60 分及以上。&lt;/p&gt;&lt;p style=&quot;white-space:pre-wrap&quot;&gt;&lt;br/&gt;任课教师签名：________________&#x3000;&#x3000;&#x3000;&#x3000;日期：______年____月____日&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size:9pt&quot;&gt;The figures leave out make-up exam records; a pass is 60 or more.&lt;/p&gt;&lt;p style=&quot;white-space:pre-wrap&quot;&gt;&lt;br/&gt;Teacher&apos;s signature: ________________        Date: ____-__-__&lt;/p&gt;</translation>
    </message>
    <message>
        <source>学院：%1</source>
        <translation>College: %1</translation>
    </message>
    <message>
        <source>课程：%1</source>
        <translation>Course: %1</translation>
    </message>
    <message>
        <source>班级：%1</source>
        <translation>Class: %1</translation>
    </message>
    <message>
        <source>学期：%1</source>
        <translation>Term: %1</translation>
    </message>
    <message>
        <source>任课教师：%1</source>
        <translation>Teacher: %1</translation>
    </message>
</context>
<context>
    <name>GridColumn</name>
    <message>
        <source>课程名称</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>学号</source>
        <translation>Student ID</translation>
    </message>
    <message>
        <source>学院</source>
        <translation>College</translation>
    </message>
    <message>
        <source>专业</source>
        <translation>Major</translation>
    </message>
    <message>
        <source>年级</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>班级</source>
        <translation>Cls</translation>
    </message>
    <message>
        <source>成绩</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>实际学年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>学期</source>
        <translation>Term</translation>
    </message>
    <message>
        <source>课程性质</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>学时</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>学分</source>
        <translation>Cr.</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>工号</source>
        <translation>Teacher ID</translation>
    </message>
    <message>
        <source>办公室</source>
        <translation>Office</translation>
    </message>
    <message>
        <source>称谓</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>工资</source>
        <translation>Salary</translation>
    </message>
    <message>
        <source>授课教师</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>职称</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>教室</source>
        <translation>Classroom</translation>
    </message>
    <message>
        <source>容纳人数</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>已选人数</source>
        <translation>Enrolled</translation>
    </message>
    <message>
        <source>课程类型</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>导出到 Excel</source>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>Excel 工作簿 (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>导出为 CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>导出到 Excel…</source>
        <translation>Export to Excel…</translation>
    </message>
    <message>
        <source>导出为 CSV…</source>
        <translation>Export as CSV…</translation>
    </message>
    <message>
        <source>正在导出 %1 行……</source>
        <translation>Exporting %1 rows…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>已导出 %1 行到 %2</source>
        <translation>Rows exported to %2: %1</translation>
    </message>
    <message>
        <source>导出失败，未写入文件 %1。
%2</source>
        <translation>The export failed; %1 was not written.
%2</translation>
    </message>
</context>
<context>
    <name>GridImport</name>
    <message>
        <source>Excel 工作簿或 CSV 文件 (*.xlsx *.csv);;所有文件 (*)</source>
        <translation>Excel workbooks or CSV files (*.xlsx *.csv);;All files (*)</translation>
    </message>
    <message>
        <source>无法导入，未做任何修改。
%1</source>
        <translation>Cannot import; nothing was changed.
%1</translation>
    </message>
    <message>
        <source>导入失败，未导入任何内容。
%1</source>
        <translation>The import failed; nothing was imported.
%1</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在导入 %1 行……</source>
        <translation>Importing %1 rows…</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>Navigation</name>
    <message>
        <source>对不起，您没有使用该功能的权限！</source>
        <translation>Sorry, you are not permitted to use this function.</translation>
    </message>
</context>
<context>
    <name>NumberRule</name>
    <message>
        <source>提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>PasswordRules</name>
    <message>
        <source>密码不能包含空格！</source>
        <translation>The password must not contain spaces.</translation>
    </message>
    <message>
        <source>数据库的密码列太短，放不下加密后的密码，未做任何修改。
请管理员先用 varnelo-admin upgrade 升级数据库。</source>
        <translation>The database&apos;s password column is too short for a hashed password; nothing was changed.
An administrator must first upgrade the database with varnelo-admin upgrade.</translation>
    </message>
</context>
<context>
    <name>PrintDocument</name>
    <message>
        <source>第 %1 页 / 共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>PrintPreview</name>
    <message>
        <source>保存为 PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF file (*.pdf)</translation>
    </message>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>保存为 PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
</context>
<context>
    <name>RecordImport</name>
    <message>
        <source>文件中有两列“%1”，无法导入。</source>
        <translation>The file has two columns &quot;%1&quot;; it cannot be imported.</translation>
    </message>
    <message>
        <source>文件中没有“%1”列，无法导入（文件的列：%2）。</source>
        <translation>The file has no column &quot;%1&quot;; it cannot be imported (the file&apos;s columns: %2).</translation>
    </message>
    <message>
        <source>新增的记录须有这一列：%1</source>
        <translation>A new record needs this column: %1</translation>
    </message>
    <message>
        <source>与第 %1 行的编号重复！</source>
        <translation>The same number as in line %1!</translation>
    </message>
    <message>
        <source>学院“%1”不存在！</source>
        <translation>There is no college &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>学院“%2”没有专业“%1”！</source>
        <translation>College &quot;%2&quot; has no speciality &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>学院“%2”没有办公室“%1”！</source>
        <translation>College &quot;%2&quot; has no office &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>有 %1 行未通过检查，未导入任何记录。</source>
        <translation>%1 rows did not pass the checks; nothing was imported.</translation>
    </message>
    <message>
        <source>第 %1 行的记录在检查之后已被修改或删除，未导入任何记录，请重新导入。</source>
        <translation>The record of line %1 was changed or deleted after the check; nothing was imported. Import the file again.</translation>
    </message>
</context>
<context>
    <name>RecordRules</name>
    <message>
        <source>学号必须为数字！</source>
        <translation>The ID must be a number.</translation>
    </message>
    <message>
        <source>年龄必须为数字！</source>
        <translation>The age must be a number.</translation>
    </message>
    <message>
        <source>年龄大于60岁，请检查！</source>
        <translation>The age is above 60; please check.</translation>
    </message>
    <message>
        <source>年龄小于15岁，请检查！</source>
        <translation>The age is below 15; please check.</translation>
    </message>
    <message>
        <source>年龄大于80岁，请检查！</source>
        <translation>The age is above 80; please check.</translation>
    </message>
    <message>
        <source>年龄小于24岁，请检查！</source>
        <translation>The age is below 24; please check.</translation>
    </message>
    <message>
        <source>班级号必须为数字！</source>
        <translation>The class number must be a number.</translation>
    </message>
    <message>
        <source>班级号大于15，请检查！</source>
        <translation>The class number is above 15; please check.</translation>
    </message>
    <message>
        <source>班级号小于1，请检查！</source>
        <translation>The class number is below 1; please check.</translation>
    </message>
    <message>
        <source>工资必须为数字！</source>
        <translation>The salary must be a number.</translation>
    </message>
    <message>
        <source>工资大于100000，请检查！</source>
        <translation>The salary is above 100000; please check.</translation>
    </message>
    <message>
        <source>工资小于2000，请检查！</source>
        <translation>The salary is below 2000; please check.</translation>
    </message>
    <message>
        <source>学号不能为空！</source>
        <translation>The ID must not be empty.</translation>
    </message>
    <message>
        <source>姓名不能为空！</source>
        <translation>The name must not be empty.</translation>
    </message>
    <message>
        <source>性别不能为空！</source>
        <translation>The sex must be chosen.</translation>
    </message>
    <message>
        <source>年龄不能为空！</source>
        <translation>The age must not be empty.</translation>
    </message>
    <message>
        <source>学院不能为空！</source>
        <translation>The college must be chosen.</translation>
    </message>
    <message>
        <source>专业不能为空！</source>
        <translation>The major must be chosen.</translation>
    </message>
    <message>
        <source>办公室不能为空！</source>
        <translation>The office must not be empty.</translation>
    </message>
    <message>
        <source>班级不能为空！</source>
        <translation>The class must not be empty.</translation>
    </message>
    <message>
        <source>职称不能为空！</source>
        <translation>The title must be chosen.</translation>
    </message>
    <message>
        <source>工资不能为空！</source>
        <translation>The wage may not be empty!</translation>
    </message>
    <message>
        <source>内容超过%1个字，请缩短！</source>
        <translation>Longer than %1 characters; shorten it!</translation>
    </message>
    <message>
        <source>性别只能是“男”或“女”！</source>
        <translation>The sex must be the stored value for male or for female!</translation>
    </message>
    <message>
        <source>入学时间只能是2002到2050年！</source>
        <translation>The year of entry can only be 2002 to 2050!</translation>
    </message>
    <message>
        <source>职称只能是助教、讲师、副教授或教授！</source>
        <translation>The title must be one of the four titles of the records window&apos;s list!</translation>
    </message>
</context>
<context>
    <name>RecordsWindow</name>
    <message>
        <source>从 Excel/CSV 导入</source>
        <translation>Import from Excel/CSV</translation>
    </message>
</context>
<context>
    <name>Role</name>
    <message>
        <source>学生</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>教师</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Admin</translation>
    </message>
</context>
<context>
    <name>RosterImport</name>
    <message>
        <source>文件中有两列“%1”，无法导入。</source>
        <translation>The file has two columns &quot;%1&quot;; it cannot be imported.</translation>
    </message>
    <message>
        <source>文件中没有“%1”列，无法导入成绩。</source>
        <translation>The file has no column &quot;%1&quot;; the grades cannot be imported.</translation>
    </message>
    <message>
        <source>课程“%1”不是列出的课程“%2”！</source>
        <translation>Course &quot;%1&quot; is not the listed course &quot;%2&quot;!</translation>
    </message>
    <message>
        <source>备注只能是“补考”或空白！</source>
        <translation>The note may only hold the make-up mark, or nothing!</translation>
    </message>
    <message>
        <source>学号不能为空！</source>
        <translation>The ID must not be empty.</translation>
    </message>
    <message>
        <source>学号 %1 不在列出的学生名单中！</source>
        <translation>Student %1 is not on the listed roster!</translation>
    </message>
    <message>
        <source>该学生有正常考试和补考两条记录，请用“备注”列注明是否补考！</source>
        <translation>The student has a normal and a make-up record: say which in the remark column!</translation>
    </message>
    <message>
        <source>该学生没有补考记录！</source>
        <translation>The student has no make-up record!</translation>
    </message>
    <message>
        <source>该学生没有正常考试记录！</source>
        <translation>The student has no normal record!</translation>
    </message>
    <message>
        <source>与第 %1 行是同一条成绩记录！</source>
        <translation>The same grade record as line %1!</translation>
    </message>
    <message>
        <source>有 %1 行未通过检查，未导入任何成绩。</source>
        <translation>%1 rows did not pass the checks; no grade was imported.</translation>
    </message>
    <message>
        <source>学号 %1 的成绩记录在列出之后已被修改，未导入任何成绩，请重新查询后再导入。</source>
        <translation>The grade record of student %1 was changed after it was listed; no grade was imported. List the roster again and import again.</translation>
    </message>
</context>
<context>
    <name>RosterWindow</name>
    <message>
        <source>—全部课程—</source>
        <translation>—All courses—</translation>
    </message>
    <message>
        <source>—全部班级—</source>
        <translation>—All classes—</translation>
    </message>
    <message>
        <source>从 Excel/CSV 导入成绩</source>
        <translation>Import grades from Excel/CSV</translation>
    </message>
</context>
<context>
    <name>ScoreHistoryWindow</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Exam</translation>
    </message>
    <message>
        <source>原成绩</source>
        <translation>Old score</translation>
    </message>
    <message>
        <source>新成绩</source>
        <translation>New score</translation>
    </message>
    <message>
        <source>修改人</source>
        <translation>Changed by</translation>
    </message>
    <message>
        <source>计算机</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>ScoreQueryWindow</name>
    <message>
        <source>全部课程</source>
        <translation>All courses</translation>
    </message>
</context>
<context>
    <name>ScoreRule</name>
    <message>
        <source>成绩必须为数字！</source>
        <translation>The score must be a number.</translation>
    </message>
    <message>
        <source>成绩大于100分，请核实！</source>
        <translation>The score is above 100; please check.</translation>
    </message>
    <message>
        <source>成绩小于0分，请核实！</source>
        <translation>The score is below 0; please check.</translation>
    </message>
    <message>
        <source>成绩必须是0到100之间的数字，请核实！</source>
        <translation>The score must be a number from 0 to 100; please check.</translation>
    </message>
</context>
<context>
    <name>ScoreStatistics</name>
    <message>
        <source>全部班级</source>
        <translation>All classes</translation>
    </message>
</context>
<context>
    <name>ScoreStatisticsWindow</name>
    <message>
        <source>选课人数</source>
        <translation>Enrolled</translation>
    </message>
    <message>
        <source>已录成绩</source>
        <translation>Graded</translation>
    </message>
    <message>
        <source>平均分</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>中位数</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>标准差</source>
        <translation>Std. deviation</translation>
    </message>
    <message>
        <source>最高分</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>最低分</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>及格率</source>
        <translation>Pass rate</translation>
    </message>
</context>
<context>
    <name>SelectionHubWindow</name>
    <message>
        <source>必修课选课管理</source>
        <translation>Compulsory course selection</translation>
    </message>
    <message>
        <source>必修课</source>
        <translation>Compulsory course</translation>
    </message>
    <message>
        <source>对于挂牌上课课程，本功能将配合学生普通课程选课进程控制功能
完成普通课选课。它包括：
1、选课志愿填写：选择课程和自己喜欢的老师，填写好志愿；
2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；
3、选课结果查询：以课表形式查询选课处理结果，
   如授课时间，授课地点等</source>
        <translation>For courses on the published timetable, this function works with the
regular selection process. It covers:
1. Choices: pick the courses and the teachers you prefer;
2. Review: look over your choices and delete any you do not want;
3. Results: see the outcome as a timetable,
   such as the times and places of classes</translation>
    </message>
    <message>
        <source>限选课选课管理</source>
        <translation>Restricted elective selection</translation>
    </message>
    <message>
        <source>限选课</source>
        <translation>Restricted elective</translation>
    </message>
    <message>
        <source>对于专业限选课课程，本功能将配合学生限选课选课进程控制功能
完成全校公选课选课。它包括：
1、选课志愿填写：选择自己喜欢的限选课课程，填好志愿；
2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；
3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；
   如授课时间，授课地点等</source>
        <translation>For your major&apos;s restricted electives, this function works with the
restricted elective selection process. It covers:
1. Choices: pick the restricted electives you prefer;
2. Review: look over your choices and delete any you do not want;
3. Results: once choices are processed, see your final courses,
   such as the times and places of classes</translation>
    </message>
    <message>
        <source>公选课选课管理</source>
        <translation>Public elective selection</translation>
    </message>
    <message>
        <source>公选课</source>
        <translation>Public elective</translation>
    </message>
    <message>
        <source>对于全校公选课课程，本功能将配合公选课进程控制功能
完成普通课选课。它包括：
1、选课志愿填写：选择自己喜欢的公选课课程，填好志愿；
2、选课志愿查询：对选课志愿进行查询，若不满意，可以删除；
3、选课结果查询：志愿处理后，可查询到自己的选课最后结果；
   如授课时间，授课地点等</source>
        <translation>For college-wide public electives, this function works with the
public elective selection process. It covers:
1. Choices: pick the public electives you prefer;
2. Review: look over your choices and delete any you do not want;
3. Results: once choices are processed, see your final courses,
   such as the times and places of classes</translation>
    </message>
    <message>
        <source>体育课选课管理</source>
        <translation>Physical education selection</translation>
    </message>
    <message>
        <source>体育课</source>
        <translation>Physical education</translation>
    </message>
    <message>
        <source>对于体育课课程，本功能将配合体育课进程控制功能
完成体育课选课。它包括：
1、选课志愿填写：选择自己喜欢的体育课项目和老师，填好志愿；
2、选课结果查询：志愿处理后，可查询到自己的选课最后结果。</source>
        <translation>For physical education, this function works with the PE selection
process. It covers:
1. Choices: pick the sport and the teacher you prefer;
2. Results: once choices are processed, see your final course.</translation>
    </message>
    <message>
        <source>必</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>限</source>
        <translation>Major</translation>
    </message>
    <message>
        <source>公</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>体</source>
        <translation>PE</translation>
    </message>
</context>
<context>
    <name>ServerWait</name>
    <message>
        <source>正在等待数据库服务器…</source>
        <translation>Waiting for the database server…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>设置文件 %1 无法读取</source>
        <translation>The settings file %1 cannot be read</translation>
    </message>
    <message>
        <source>设置文件 %1 第 %2 行无法解析：%3</source>
        <translation>Line %2 of the settings file %1 cannot be parsed: %3</translation>
    </message>
    <message>
        <source>设置文件 %1 无法解析</source>
        <translation>The settings file %1 cannot be parsed</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] %2 的值含有逗号，请用双引号把整个值括起来</source>
        <translation>The value of [database] %2 in the settings file %1 holds a comma; enclose the whole value in double quotes</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] %2 的值“%3”不是整数</source>
        <translation>The value &quot;%3&quot; of [database] %2 in the settings file %1 is not a whole number</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] %2 的值“%3”应为 true 或 false</source>
        <translation>The value &quot;%3&quot; of [database] %2 in the settings file %1 must be true or false</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] %2 的值“%3”未知（可用 %4）</source>
        <translation>The value &quot;%3&quot; of [database] %2 in the settings file %1 is unknown (possible: %4)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>设置文件 %1 中的数据库驱动“%2”未知（可用 sqlite、postgres、sqlserver）</source>
        <translation>The database driver &quot;%2&quot; in the settings file %1 is unknown (possible: sqlite, postgres, sqlserver)</translation>
    </message>
    <message>
        <source>设置文件 %1 的 [database] 中没有“%2”这一项（可用：%3）</source>
        <translation>The settings file %1 has no key &quot;%2&quot; in [database] (possible: %3)</translation>
    </message>
    <message>
        <source>Varnelo 教务组</source>
        <translation>Varnelo team</translation>
    </message>
    <message>
        <source>（教学版）</source>
        <translation> (teaching edition)</translation>
    </message>
    <message>
        <source>学院主页</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>学院教务处 出品</source>
        <translation>By the College Academic Affairs Office</translation>
    </message>
    <message>
        <source>本系统供学生选课、查询成绩，教师录入成绩，管理员维护学生与教师档案之用。</source>
        <translation>For course selection, grades and records.</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] accounts=personal 只用于 PostgreSQL（driver=postgres）</source>
        <translation>Settings file %1: [database] accounts=personal is for PostgreSQL only (driver=postgres)</translation>
    </message>
    <message>
        <source>设置文件 %1 中 [database] accounts=personal 时不应有 user 和 password：每人以自己的账号登录数据库</source>
        <translation>Settings file %1: with [database] accounts=personal there is no user or password: everyone logs in to the database with their own account</translation>
    </message>
    <message>
        <source>设置文件 %1 不是普通文件</source>
        <translation>Settings file %1 is not a regular file</translation>
    </message>
    <message>
        <source>设置文件 %1 太大（%2 字节，最多 %3 字节）</source>
        <translation>Settings file %1 is too large (%2 bytes, at most %3)</translation>
    </message>
</context>
<context>
    <name>SheetFile</name>
    <message>
        <source>CSV 文件不是 UTF-8 编码（可能是 GBK 等编码），请另存为“CSV UTF-8”格式后再导入。</source>
        <translation>The CSV file is not in UTF-8 (it may be GBK); save it as &quot;CSV UTF-8&quot; and import it again.</translation>
    </message>
    <message>
        <source>CSV 文件第 %1 行的引号没有结束。</source>
        <translation>The quote in line %1 of the CSV file does not end.</translation>
    </message>
    <message>
        <source>这是旧版 Excel（.xls）文件或加密的工作簿，请在 Excel 中另存为 .xlsx 或 CSV 文件后再导入。</source>
        <translation>This is an old Excel file (.xls) or an encrypted workbook; save it in Excel as .xlsx or CSV and import it again.</translation>
    </message>
    <message>
        <source>文件不是 Excel 工作簿（.xlsx）或 CSV 文件，无法导入。</source>
        <translation>The file is neither an Excel workbook (.xlsx) nor a CSV file; it cannot be imported.</translation>
    </message>
    <message>
        <source>文件中没有任何内容。</source>
        <translation>The file holds nothing.</translation>
    </message>
    <message>
        <source>文件中只有标题行，没有要导入的数据。</source>
        <translation>The file holds only its title row, no data to import.</translation>
    </message>
    <message>
        <source>找不到文件 %1。</source>
        <translation>File %1 not found.</translation>
    </message>
    <message>
        <source>%1 不是普通文件，无法导入。</source>
        <translation>%1 is not a plain file; it cannot be imported.</translation>
    </message>
    <message>
        <source>文件太大（%1 MB），最多可导入 %2 MB 的文件。</source>
        <translation>The file is too large (%1 MB); at most %2 MB can be imported.</translation>
    </message>
    <message>
        <source>文件是空的。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>文件不是有效的 Excel 工作簿（.xlsx），无法读取。</source>
        <translation>The file is not a valid Excel workbook (.xlsx); it cannot be read.</translation>
    </message>
    <message>
        <source>工作簿解压后太大，无法导入。</source>
        <translation>The workbook is too large once unpacked; it cannot be imported.</translation>
    </message>
    <message>
        <source>工作表中有合并的单元格（%1），请取消合并后再导入。</source>
        <translation>The sheet has merged cells (%1); unmerge them and import again.</translation>
    </message>
</context>
<context>
    <name>TableExport</name>
    <message>
        <source>无法在文件夹 %1 中写入文件：%2</source>
        <translation>Cannot write a file in the folder %1: %2</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>无法创建工作簿</source>
        <translation>Cannot create the workbook</translation>
    </message>
</context>
<context>
    <name>TextCheck</name>
    <message>
        <source>输入内容不能包含换行、制表符等控制字符或文字方向控制字符，请检查！</source>
        <translation>The input must not contain line breaks, tabs or other control or text-direction characters; please check.</translation>
    </message>
</context>
<context>
    <name>Transcript</name>
    <message>
        <source>%1获得学分：%2&#x3000;&#x3000;学分加权平均分：%3</source>
        <translation>%1Credits earned: %2    Credit-weighted average: %3</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>未录入</source>
        <translation>Not entered</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;h2 align=&quot;center&quot;&gt;学生成绩单&lt;/h2&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;h2 align=&quot;center&quot;&gt;Transcript&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>本学期</source>
        <translation>This term: </translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1 学年第 %2 学期&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;Academic year %1, term %2&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>课程名称</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>课程性质</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>学分</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>成绩</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>补考成绩</source>
        <translation>Make-up score</translation>
    </message>
    <message>
        <source>&lt;p&gt;没有成绩记录。&lt;/p&gt;</source>
        <translation>&lt;p&gt;No grades recorded.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>总计：</source>
        <translation>Total: </translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size:9pt&quot;&gt;获得学分：最终成绩（有补考成绩时为补考成绩）60 分及以上的课程学分；学分加权平均分按最终成绩计。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;p style=&quot;font-size:9pt&quot;&gt;Credits earned: the credits of courses whose final score (the make-up exam score where there is one) is 60 or more; the credit-weighted average uses the final scores.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>学号：%1</source>
        <translation>Student ID: %1</translation>
    </message>
    <message>
        <source>姓名：%1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>学院：%1</source>
        <translation>College: %1</translation>
    </message>
    <message>
        <source>专业：%1</source>
        <translation>Major: %1</translation>
    </message>
    <message>
        <source>入学年份：%1</source>
        <translation>Year of entry: %1</translation>
    </message>
    <message>
        <source>班级：%1</source>
        <translation>Class: %1</translation>
    </message>
</context>
<context>
    <name>Version</name>
    <message>
        <source>版本号：%1</source>
        <translation>Version: %1</translation>
    </message>
</context>
<context>
    <name>varnelo::AboutBox</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>产品名称：Varnelo</source>
        <translation>Product: Varnelo</translation>
    </message>
    <message>
        <source>如有疑问，请联系：</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>varnelo::ChangePasswordDialog</name>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>修 改 密 码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>原密码：</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New:</translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新密码不能为空！</source>
        <translation>The new password must not be empty.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>您输入的两次密码不同，请检查！</source>
        <translation>The two passwords differ; please check.</translation>
    </message>
    <message>
        <source>对不起，您输入的原密码错误，请重新输入！</source>
        <translation>Sorry, the old password is wrong; please enter it again.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认修改密码?</source>
        <translation>Change the password?</translation>
    </message>
    <message>
        <source>密码修改失败，原密码已被更改！</source>
        <translation>The password was not changed: the old password has been changed meanwhile.</translation>
    </message>
    <message>
        <source>密码修改成功！</source>
        <translation>Password changed.</translation>
    </message>
</context>
<context>
    <name>varnelo::ChromeWindow</name>
    <message>
        <source>课程成绩统计</source>
        <translation>Course grade statistics</translation>
    </message>
    <message>
        <source>联系方式： </source>
        <translation>Mail: </translation>
    </message>
    <message>
        <source>用户：%1(%2)</source>
        <translation>User: %1(%2)</translation>
    </message>
    <message>
        <source>权限：</source>
        <translation>Role: </translation>
    </message>
    <message>
        <source>公共查询</source>
        <translation>Lookup</translation>
    </message>
    <message>
        <source>公共管理</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>全体学生查询</source>
        <translation>All students</translation>
    </message>
    <message>
        <source>全体学生管理</source>
        <translation>All students</translation>
    </message>
    <message>
        <source>全体教师查询</source>
        <translation>All teachers</translation>
    </message>
    <message>
        <source>全体教师管理</source>
        <translation>All teachers</translation>
    </message>
    <message>
        <source>确定退出？</source>
        <translation>Exit now?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>varnelo::CompulsorySelectionWindow</name>
    <message>
        <source>确定删除记录，重新选择 ?</source>
        <translation>Delete the record and choose again?</translation>
    </message>
    <message>
        <source>选课系统&gt;&gt;必修课管理</source>
        <translation>Course selection &gt;&gt; Compulsory courses</translation>
    </message>
    <message>
        <source>必修课管理</source>
        <translation>Compulsory courses</translation>
    </message>
    <message>
        <source>已选课程浏览(选择授课教师)：</source>
        <translation>Selected courses (choose the teacher):</translation>
    </message>
</context>
<context>
    <name>varnelo::ElectiveWindow</name>
    <message>
        <source>确定删除记录?</source>
        <translation>Delete the record?</translation>
    </message>
</context>
<context>
    <name>varnelo::HomeWindow</name>
    <message>
        <source>功能</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source> 用户管理  </source>
        <translation> Account  </translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source> 信息浏览 </source>
        <translation> My details </translation>
    </message>
    <message>
        <source>信息浏览</source>
        <translation>My details</translation>
    </message>
    <message>
        <source> 问题反馈 </source>
        <translation> Feedback </translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>标题：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>正文：</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>欢迎您登录—</source>
        <translation>Welcome — </translation>
    </message>
    <message>
        <source>抱歉，邮件发送失败！</source>
        <translation>Sorry, the mail could not be sent.</translation>
    </message>
</context>
<context>
    <name>varnelo::LimitedElectiveWindow</name>
    <message>
        <source>选课系统&gt;&gt;限选课管理</source>
        <translation>Course selection &gt;&gt; Restricted electives</translation>
    </message>
    <message>
        <source>限选课管理</source>
        <translation>Restricted electives</translation>
    </message>
    <message>
        <source>已选课程浏览(选择限选课程及教师)：</source>
        <translation>Your courses (choose course and teacher):</translation>
    </message>
</context>
<context>
    <name>varnelo::LoginWindow</name>
    <message>
        <source>Varnelo—登陆</source>
        <translation>Varnelo — Log in</translation>
    </message>
    <message>
        <source>友情链接：</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>用户登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>――用户类型――</source>
        <translation>— User type —</translation>
    </message>
    <message>
        <source>用户类型：</source>
        <translation>User type:</translation>
    </message>
    <message>
        <source>用 户 名：</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>密  码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>密码错误次数过多，请 %1 秒后再试。</source>
        <translation>Too many wrong passwords; try again in %1 seconds.</translation>
    </message>
    <message>
        <source>登录成功!</source>
        <translation>Logged in.</translation>
    </message>
    <message>
        <source>账户或密码错误，请检查……!</source>
        <translation>Wrong account or password; please check.</translation>
    </message>
    <message>
        <source>请选择登录类型</source>
        <translation>Please choose the user type</translation>
    </message>
    <message>
        <source>请输入账号！</source>
        <translation>Please enter the account.</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>请输入密码！</source>
        <translation>Please enter the password.</translation>
    </message>
    <message>
        <source>密码不能为空格!</source>
        <translation>The password must not contain spaces.</translation>
    </message>
    <message>
        <source>确认要退出本系统吗?</source>
        <translation>Do you really want to exit?</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System notice</translation>
    </message>
</context>
<context>
    <name>varnelo::MainFrame</name>
    <message>
        <source>选课系统</source>
        <translation>Course selection</translation>
    </message>
    <message>
        <source>将注销登录，确定继续？</source>
        <translation>You will be logged out. Continue?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>varnelo::PhysicalEducationWindow</name>
    <message>
        <source>对不起，您已经选择一门体育课，要重新选择，请删除原体育课！</source>
        <translation>Sorry, you have already chosen a PE course; to choose again, delete that one first.</translation>
    </message>
    <message>
        <source>选课系统&gt;&gt;体育课管理</source>
        <translation>Course selection &gt;&gt; Physical education</translation>
    </message>
    <message>
        <source>体育课管理</source>
        <translation>Physical education</translation>
    </message>
    <message>
        <source>已选课程浏览(选择一门体育课)：</source>
        <translation>Selected courses (choose one PE course):</translation>
    </message>
</context>
<context>
    <name>varnelo::PublicElectiveWindow</name>
    <message>
        <source>选课系统&gt;&gt;公选课管理</source>
        <translation>Course selection &gt;&gt; Public electives</translation>
    </message>
    <message>
        <source>公选课管理</source>
        <translation>Public electives</translation>
    </message>
    <message>
        <source>已选课程浏览(选择公选课程及教师)：</source>
        <translation>Your courses (choose course and teacher):</translation>
    </message>
</context>
<context>
    <name>varnelo::RecordForm</name>
    <message>
        <source>提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>男</source>
        <translation>M</translation>
    </message>
    <message>
        <source>女</source>
        <translation>F</translation>
    </message>
</context>
<context>
    <name>varnelo::RecordsWindow</name>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>确认添加？</source>
        <translation>Add this record?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>查找过程出错!</source>
        <translation>The lookup failed.</translation>
    </message>
    <message>
        <source>确认修改？</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>修改成功!</source>
        <translation>Changes saved.</translation>
    </message>
    <message>
        <source>记录已被修改，请重新查询</source>
        <translation>The record has been changed meanwhile; please look it up again</translation>
    </message>
    <message>
        <source>从 Excel/CSV 导入…</source>
        <translation>Import from Excel/CSV…</translation>
    </message>
    <message>
        <source>新增 %1 人，修改 %2 人，未变 %3 人，未通过检查 %4 行。</source>
        <translation>%1 new, %2 changed, %3 unchanged, %4 rows refused.</translation>
    </message>
    <message>
        <source>以下列不导入：%1</source>
        <translation>Columns not imported: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>有未通过检查的行（见下表），不能导入。请改正文件后重新导入。</source>
        <translation>Rows did not pass the checks (see below); nothing can be imported. Correct the file and import it again.</translation>
    </message>
    <message>
        <source>文件中的记录与数据库中的相同，没有要导入的内容。</source>
        <translation>The records of the file are those of the database; there is nothing to import.</translation>
    </message>
    <message>
        <source>未通过检查的行：</source>
        <translation>Refused rows:</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>已取消导入，未导入任何记录。</source>
        <translation>Import cancelled; nothing was imported.</translation>
    </message>
    <message>
        <source>导入完成：新增 %1 人，修改 %2 人。</source>
        <translation>Imported: %1 new, %2 changed.</translation>
    </message>
    <message>
        <source>学院目录</source>
        <translation>Colleges</translation>
    </message>
</context>
<context>
    <name>varnelo::RosterWindow</name>
    <message>
        <source>学生选课查询</source>
        <translation>Course rosters</translation>
    </message>
    <message>
        <source>教师：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>查询学期：</source>
        <translation>Term:</translation>
    </message>
    <message>
        <source>查询课程：</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>查询班级：</source>
        <translation>Class:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>选课统计</source>
        <translation>Enrolment</translation>
    </message>
    <message>
        <source>课程名称：</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>全部课程</source>
        <translation>All courses</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>选课人数：</source>
        <translation>Enrolled:</translation>
    </message>
    <message>
        <source>全部班级统计：</source>
        <translation>Classes:</translation>
    </message>
    <message>
        <source>打印成绩单…</source>
        <translation>Print grade sheet…</translation>
    </message>
    <message>
        <source>信息浏览/成绩录入</source>
        <translation>Details / grade entry</translation>
    </message>
    <message>
        <source>学号：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>课程：</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>是否是补考</source>
        <translation>Make-up?</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>成绩：</source>
        <translation>Score:</translation>
    </message>
    <message>
        <source>录入</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>请选择查询条件后继续！</source>
        <translation>Please choose what to list first.</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>请输入学生成绩！</source>
        <translation>Please enter the score.</translation>
    </message>
    <message>
        <source>该学生本学期的这门课程已有一条补考记录，不能再将这条记录标为补考！</source>
        <translation>This student already has a make-up exam record for this course this term; this record cannot be marked as make-up too.</translation>
    </message>
    <message>
        <source>该学生本学期的这门课程已有一条正常考试记录，不能再将这条记录标为非补考！</source>
        <translation>This student already has a regular exam record for this course this term; this record cannot be marked as regular too.</translation>
    </message>
    <message>
        <source>学生成绩录入成功！</source>
        <translation>Score entered.</translation>
    </message>
    <message>
        <source>学生成绩录入失败，该记录已被修改，请重新查询！</source>
        <translation>The score was not entered: the record has been changed meanwhile; please list again.</translation>
    </message>
    <message>
        <source>请先查询学生名单，再打印成绩单！</source>
        <translation>Please list the students before printing the grade sheet.</translation>
    </message>
    <message>
        <source>学生成绩单</source>
        <translation>Grade sheet</translation>
    </message>
    <message>
        <source>%1人</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1班</source>
        <translation>Class %1</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>从 Excel/CSV 导入成绩…</source>
        <translation>Import grades from Excel/CSV…</translation>
    </message>
    <message>
        <source>请先选择一门课程，点击“确定”列出学生后再导入成绩！</source>
        <translation>Choose one course and list its students with OK before importing grades!</translation>
    </message>
    <message>
        <source>修改 %1 名学生的成绩，未变 %2 行，未通过检查 %3 行。</source>
        <translation>Grades of %1 students change, %2 rows unchanged, %3 rows refused.</translation>
    </message>
    <message>
        <source>以下列不导入：%1</source>
        <translation>Columns not imported: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>未通过检查的行（不能导入，请改正文件后重新导入）：</source>
        <translation>Refused rows (nothing can be imported; correct the file and import it again):</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>补考</source>
        <translation>Make-up exam</translation>
    </message>
    <message>
        <source>将修改的成绩：</source>
        <translation>Grades that change:</translation>
    </message>
    <message>
        <source>学号</source>
        <translation>Student ID</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>原成绩</source>
        <translation>Old score</translation>
    </message>
    <message>
        <source>新成绩</source>
        <translation>New score</translation>
    </message>
    <message>
        <source>已取消导入，未导入任何成绩。</source>
        <translation>Import cancelled; no grade was imported.</translation>
    </message>
    <message>
        <source>已导入 %1 名学生的成绩。</source>
        <translation>Imported the grades of %1 students.</translation>
    </message>
    <message>
        <source>学生名单</source>
        <translation>Student list</translation>
    </message>
</context>
<context>
    <name>varnelo::ScoreHistoryWindow</name>
    <message>
        <source>成绩修改记录</source>
        <translation>Grade change history</translation>
    </message>
    <message>
        <source>补考</source>
        <translation>Make-up exam</translation>
    </message>
    <message>
        <source>正常考试</source>
        <translation>Regular exam</translation>
    </message>
</context>
<context>
    <name>varnelo::ScoreQueryWindow</name>
    <message>
        <source>学生管理&gt;&gt;成绩查询系统</source>
        <translation>Students &gt;&gt; Grade query</translation>
    </message>
    <message>
        <source>注：如有疑问，请至教务处查询</source>
        <translation>Questions: ask the Academic Affairs Office</translation>
    </message>
    <message>
        <source>学生基本信息</source>
        <translation>Student details</translation>
    </message>
    <message>
        <source>学号：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>班级：</source>
        <translation>Class:</translation>
    </message>
    <message>
        <source>选择学期学年</source>
        <translation>Term or year</translation>
    </message>
    <message>
        <source>学期</source>
        <translation>Term</translation>
    </message>
    <message>
        <source>学年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>选择课程信息</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>课程：</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>普通考试查询</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>补考/重修成绩查询</source>
        <translation>Make-up</translation>
    </message>
    <message>
        <source>学生成绩一览表</source>
        <translation>Grades</translation>
    </message>
    <message>
        <source>打印成绩单…</source>
        <translation>Print transcript…</translation>
    </message>
    <message>
        <source>成绩单 </source>
        <translation>Transcript </translation>
    </message>
    <message>
        <source>请选择学期！</source>
        <translation>Please choose a term!</translation>
    </message>
</context>
<context>
    <name>varnelo::ScoreStatisticsWindow</name>
    <message>
        <source>成绩统计</source>
        <translation>Grade statistics</translation>
    </message>
    <message>
        <source>正常考试</source>
        <translation>Regular exam</translation>
    </message>
    <message>
        <source>补考</source>
        <translation>Make-up exam</translation>
    </message>
    <message>
        <source>成绩分布（人数）</source>
        <translation>Score distribution (students)</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>学期：</source>
        <translation>Term:</translation>
    </message>
    <message>
        <source>课程：</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>请选择课程！</source>
        <translation>Please choose a course.</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>%1%（%2人）</source>
        <translation>%1% (%2)</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>成绩统计.png</source>
        <translation>grade-statistics.png</translation>
    </message>
    <message>
        <source>图表未能保存到 %1</source>
        <translation>The chart could not be saved to %1</translation>
    </message>
</context>
<context>
    <name>varnelo::SelectionHubWindow</name>
    <message>
        <source>选课系统</source>
        <translation>Course selection</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>学生管理&gt;&gt;选课系统</source>
        <translation>Students &gt;&gt; Course selection</translation>
    </message>
    <message>
        <source>选课系统 &gt;&gt; </source>
        <translation>Course selection &gt;&gt; </translation>
    </message>
    <message>
        <source>用户管理</source>
        <comment>picture button</comment>
        <translation>Account</translation>
    </message>
    <message>
        <source>信息浏览</source>
        <comment>picture button</comment>
        <translation>My details</translation>
    </message>
    <message>
        <source>选课系统</source>
        <comment>picture button</comment>
        <translation>Courses</translation>
    </message>
    <message>
        <source>查询系统</source>
        <comment>picture button</comment>
        <translation>Grade query</translation>
    </message>
</context>
<context>
    <name>varnelo::SelectionWindow</name>
    <message>
        <source>学生：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>请选择学期：</source>
        <translation>Term:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>可选教师/教室</source>
        <translation>Teachers / classrooms</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>只有学生用户才能选课，未做任何修改！</source>
        <translation>Only students can select courses; nothing was changed.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>对不起，您已经选择该课程，要重新选择，请删除原记录！</source>
        <translation>Sorry, you have already chosen this course; to choose again, delete that record first.</translation>
    </message>
    <message>
        <source>该课程已有成绩，不能更改选择！</source>
        <translation>This course already has a grade; the choice cannot be changed.</translation>
    </message>
    <message>
        <source>该课程已有成绩，不能退选！</source>
        <translation>This course already has a grade; it cannot be dropped.</translation>
    </message>
    <message>
        <source>该学期选课已关闭，现在不能选课！</source>
        <translation>Course selection for this term is closed; no course can be chosen or dropped now.</translation>
    </message>
    <message>
        <source>该学期选课时间为 %1 至 %2，现在不能选课！</source>
        <translation>Course selection for this term is open from %1 to %2; no course can be chosen or dropped now.</translation>
    </message>
    <message>
        <source>该教学班已满（容纳人数 %1），请选择其他教师或教室！</source>
        <translation>This class is full (capacity %1); please choose another teacher or classroom.</translation>
    </message>
</context>
<context>
    <name>varnelo::StudentHomeWindow</name>
    <message>
        <source>打印成绩单…</source>
        <translation>Print transcript…</translation>
    </message>
    <message>
        <source>成绩单 </source>
        <translation>Transcript </translation>
    </message>
    <message>
        <source>该功能主要是让学生修改自己的密码，以保证密码的安全性。</source>
        <translation>Here students change their own password to keep their account secure.</translation>
    </message>
    <message>
        <source>学号：</source>
        <translation>Student ID:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>学院：</source>
        <translation>College:</translation>
    </message>
    <message>
        <source>专业：</source>
        <translation>Major:</translation>
    </message>
    <message>
        <source>入学时间：</source>
        <translation>Entry year:</translation>
    </message>
    <message>
        <source>班级号：</source>
        <translation>Class no.:</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>信息浏览</source>
        <translation>My details</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>选课系统</source>
        <translation>Courses</translation>
    </message>
    <message>
        <source>查询系统</source>
        <translation>Grade query</translation>
    </message>
</context>
<context>
    <name>varnelo::StudentRecordsWindow</name>
    <message>
        <source>密码不能为空！</source>
        <translation>The password must not be empty.</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>学号：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>入学时间</source>
        <translation>Entry year</translation>
    </message>
    <message>
        <source>班级号</source>
        <translation>Class no.</translation>
    </message>
    <message>
        <source>学院：</source>
        <translation>College:</translation>
    </message>
    <message>
        <source>专业：</source>
        <translation>Major:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>%1 &gt;&gt; %2班</source>
        <translation>%1 &gt;&gt; Class %2</translation>
    </message>
    <message>
        <source>学生管理</source>
        <translation>Students</translation>
    </message>
    <message>
        <source>学生信息浏览</source>
        <translation>Student records</translation>
    </message>
    <message>
        <source> 学生基本信息</source>
        <translation> Student details</translation>
    </message>
    <message>
        <source>    此版块提供对学生信息的综合维护、修改。用户可在此完成相关操作^=^</source>
        <translation>    This section is for keeping and editing the student records. ^=^</translation>
    </message>
    <message>
        <source>学号不允许重复，请检查……</source>
        <translation>This student ID is already taken; please check.</translation>
    </message>
    <message>
        <source>添加学生成功!</source>
        <translation>Student added.</translation>
    </message>
    <message>
        <source>删除成功！</source>
        <translation>Deleted.</translation>
    </message>
    <message>
        <source>该学生已不存在，未修改任何信息！</source>
        <translation>This student no longer exists; nothing was changed.</translation>
    </message>
    <message>
        <source>该学生已不存在，未删除任何信息！</source>
        <translation>This student no longer exists; nothing was deleted.</translation>
    </message>
    <message>
        <source>该学生尚有%1条选课或成绩记录，成绩不随学生信息删除，未删除任何信息！</source>
        <translation>This student still has %1 enrolment or grade records, which are not deleted with the student; nothing was deleted.</translation>
    </message>
    <message>
        <source>确认删除该学生（%1 %2）所有信息？</source>
        <translation>Delete every record of this student (%1 %2)?</translation>
    </message>
</context>
<context>
    <name>varnelo::TeacherHomeWindow</name>
    <message>
        <source>该功能主要是让教师修改自己的密码，以保证密码的安全性。</source>
        <translation>Here teachers change their own password to keep their account secure.</translation>
    </message>
    <message>
        <source>工号：</source>
        <translation>Teacher ID:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>yrs</translation>
    </message>
    <message>
        <source>学院：</source>
        <translation>College:</translation>
    </message>
    <message>
        <source>办公室：</source>
        <translation>Office:</translation>
    </message>
    <message>
        <source>职称：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>信息浏览</source>
        <translation>My details</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>学生管理</source>
        <translation>Students</translation>
    </message>
</context>
<context>
    <name>varnelo::TeacherRecordsWindow</name>
    <message>
        <source>密码不能为空！</source>
        <translation>The password must not be empty.</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>工号：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>月工资：</source>
        <translation>Salary:</translation>
    </message>
    <message>
        <source>职称：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>学院：</source>
        <translation>College:</translation>
    </message>
    <message>
        <source>办公室：</source>
        <translation>Office:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>教师管理</source>
        <translation>Teachers</translation>
    </message>
    <message>
        <source>教师信息浏览</source>
        <translation>Teacher records</translation>
    </message>
    <message>
        <source>教师基本信息</source>
        <translation>Teacher details</translation>
    </message>
    <message>
        <source>    此版块提供对教师信息的综合维护、修改。用户可在此完成相关操作^=^</source>
        <translation>    This section is for keeping and editing the teacher records. ^=^</translation>
    </message>
    <message>
        <source>工号不允许重复，请检查……</source>
        <translation>This teacher ID is already taken; please check.</translation>
    </message>
    <message>
        <source>添加教师成功!</source>
        <translation>Teacher added.</translation>
    </message>
    <message>
        <source>删除教师信息成功！</source>
        <translation>Teacher deleted.</translation>
    </message>
    <message>
        <source>该教师已不存在，未修改任何信息！</source>
        <translation>This teacher no longer exists; nothing was changed.</translation>
    </message>
    <message>
        <source>该教师已不存在，未删除任何信息！</source>
        <translation>This teacher no longer exists; nothing was deleted.</translation>
    </message>
    <message>
        <source>该教师尚有%1条授课安排或学生选课记录，成绩不随教师信息删除，未删除任何信息！</source>
        <translation>This teacher still has %1 teaching or enrolment records, which are not deleted with the teacher; nothing was deleted.</translation>
    </message>
    <message>
        <source>确认删除该教师（%1 %2）所有信息？</source>
        <translation>Delete every record of this teacher (%1 %2)?</translation>
    </message>
    <message>
        <source>工资不能为空！</source>
        <translation>The wage must not be empty!</translation>
    </message>
</context>
<context>
    <name>varnelo::grades::RosterCommands</name>
    <message>
        <source>成绩统计</source>
        <translation>Grade statistics</translation>
    </message>
    <message>
        <source>成绩修改记录</source>
        <translation>Grade change history</translation>
    </message>
    <message>
        <source>请先选择一门课程，点击“确定”列出学生后再统计！</source>
        <translation>Please choose a course and list its students with &quot;OK&quot; first.</translation>
    </message>
</context>
</TS>
