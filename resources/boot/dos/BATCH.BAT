@ECHO OFF
FOR %%b in (c d e f g h i j k l m n o p q r s t u v w x y) DO IF EXIST %%b:\ghostwj.bat SET s=%%b
COPY %s%:\ghostwj.bat
IF NOT EXIST %s%:\ghostwj.bat GOTO END
IF NOT EXIST %s%:\boot.in_ GOTO HIDE
ATTRIB -H -S -R %s%:\boot.in_ >NUL
DEL %s%:\boot.ini
REN %s%:\boot.in_ boot.ini
:HIDE
IF EXIST %s%:\boot.ini ATTRIB +H +S +R %s%:\boot.ini >NUL
:END
