<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>Passwortdialog</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Feststelltaste: AUS</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>%1 wird geöffnet</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>EULA im Standard-&amp;Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>EULA konnte nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>Funktionstastenleiste</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>Benutzerhandbuch öffnen.</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 Hilfe</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>Datei von einem Bereich in den anderen kopieren.</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 Kopieren</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>Datei von einem Bereich in den anderen verschieben.</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 Verschieben</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>Ordner im aktuellen Bereich erstellen.</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 Neuer Ordner</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>Auswahl löschen.</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 Löschen</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>Datei/Ordner umbenennen</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 Umbenennen</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>Anwendung beenden.</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 Beenden</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Feststelltaste:</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>Das USB-Gerät konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>Integritätstests werden ausgeführt...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>Integritätstests erfolgreich</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Wird gelöscht ...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>Geöffnete Dateien werden auf Änderungen geprüft</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>Beim Prüfen der geöffneten Dateien ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>Bitte schließen Sie Vaultora, bevor Sie das Gerät abziehen!
Andernfalls riskieren Sie Datenverlust oder beschädigte Daten.</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Lizenzvereinbarung</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>Bitte lesen Sie die folgenden wichtigen Informationen, bevor Sie fortfahren.</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>Sie müssen die Bedingungen dieser Vereinbarung annehmen, um fortzufahren.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>Passwort vergessen? Sie können das Gerät auf die Werkseinstellungen zurücksetzen. Dabei gehen alle Daten auf dem Gerät verloren.</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Anmelden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>Auf &amp;Werkseinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>Passworthinweis</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>Die zulässige Anzahl an Passwortversuchen wurde überschritten!
Ihre Daten und Ihr Passwort wurden vollständig gelöscht.</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>Die Sicherheitsinformationen konnten nicht gelöscht werden. Bitte starten Sie neu und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>Das Passwort ist zu kurz.
Das Passwort muss mindestens %d Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>Ihr Passwort ist falsch.
Bei Passwörtern wird zwischen Groß- und Kleinschreibung unterschieden. Bitte stellen Sie sicher, dass die Feststelltaste nicht aktiviert ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>Vorsicht! Sie haben die zulässige Anzahl an Passwortversuchen fast erreicht.
Nach einem weiteren falschen Versuch werden alle Ihre Daten gelöscht!</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>Alle Daten und Passwortinformationen werden dauerhaft gelöscht!
Möchten Sie das Gerät wirklich auf die Werkseinstellungen zurücksetzen?</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>Die Daten wurden erfolgreich gelöscht. Vaultora wird jetzt beendet.
Bitte starten Sie Vaultora erneut, um das Gerät neu einzurichten.</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>Ihre Sicherheitsparameter wurden erfolgreich eingerichtet!</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>Um den Einrichtungsassistenten abzuschließen und Vaultora zu verwenden, klicken Sie bitte unten auf &lt;Abschließen&gt;.




Vielen Dank,
Ihr Kestrane-Team</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>Willkommen bei Vaultora!</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>Folgen Sie zum Einrichten Ihres Geräts bitte den Menüs und Anweisungen.
Sie werden aufgefordert, ein Passwort festzulegen.


Klicken Sie auf &lt;Weiter&gt;, um fortzufahren.</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>Schutz für Ihre sensiblen Daten unterwegs</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>Militärische Stärke
256-Bit-AES-Verschlüsselung</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>Passworthinweis:</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>Passwortinformationen</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>Das Passwort ist zu lang.
Das Passwort darf höchstens %d Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>Bitte geben Sie ein neues Passwort ein.
Das Passwort muss mindestens %d Zeichen lang sein.
Für maximale Sicherheit wird empfohlen, Buchstaben, Ziffern und Sonderzeichen zu kombinieren.</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>Das Bestätigungspasswort ist leer.
Bitte geben Sie Ihr Passwort zur Bestätigung erneut ein.</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>Bitte klicken Sie auf &lt;Weiter&gt;, um fortzufahren</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>Das Bestätigungspasswort stimmt nicht überein. Bitte geben Sie es erneut ein.</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - Einrichtungsassistent</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>Der Einrichtungsassistent wurde nicht abgeschlossen. Ihr Gerät ist noch nicht eingerichtet.
Bitte versuchen Sie es erneut, indem Sie Vaultora starten oder das Gerät neu anschließen.</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>Die Datei existiert bereits.</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>Es ist nicht genügend Speicherplatz vorhanden, um den Vorgang fortzusetzen.</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>Das verschlüsselte Dateisystem auf dem Gerät wurde manipuliert.</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>Schreiben in den Dateistream fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>Lesen aus dem Dateistream fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>Schreiben in den sicheren Stream fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>Lesen aus dem sicheren Stream fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>Ungültiger Datei- oder Ordnername.</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>Parameter liegt außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>Eigenschaftensammlung noch nicht initialisiert</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>Eigenschaft nicht gesetzt</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>Die verschlüsselte Datei wurde schreibgeschützt geöffnet.</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>Lesen einer Anwendungseigenschaft fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>Schreiben einer Anwendungseigenschaft fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>Passwort ist leer oder stimmt nicht überein</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>Die Puffergröße muss ein Vielfaches der Blockgröße sein.</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>Initialisierung der Kryptografie-API fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>Der Verschlüsselungsalgorithmus stimmt nicht mit dem Entschlüsselungsalgorithmus überein.</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>Puffer zu klein</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>Verschlüsselung ist nicht initialisiert</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>Entschlüsselung ist nicht initialisiert</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>Eingabedaten sind nicht authentisch</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>Passwort ist zu kurz</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>Passwort ist zu lang</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>Initialisierung der Verschlüsselung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>Speichern der Verschlüsselungsparameter fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>Ungültiger Dateikopf der verschlüsselten Datei.</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>Lesen der Datei fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>Stream ist nicht initialisiert</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>Lesen aus dem Stream fehlgeschlagen</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>Undokumentierter Fehler 0x%08X aufgetreten.</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>Nicht näher bezeichneter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>Assistent wird initialisiert...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Altes Passwort:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>Neues Passwort:</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>Neues Passwort bestätigen:</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>Neuer Passworthinweis:</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>Bitte geben Sie Ihr altes Passwort ein.</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>Ihr altes Passwort ist zu lang.
Das Passwort darf höchstens %d Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>Bereit! Klicken Sie auf &lt;OK&gt;, um fortzufahren.</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>Das alte Passwort ist falsch.
Bei Passwörtern wird zwischen Groß- und Kleinschreibung unterschieden. Bitte stellen Sie sicher, dass die Feststelltaste nicht aktiviert ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>Das Passwort wurde erfolgreich geändert.</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>Wird entschlüsselt...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>Die Datei „%s“ existiert bereits.
Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>Der Ordner „%s“ existiert bereits.
Wenn Sie fortfahren, werden vorhandene Dateien überschrieben.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>Wird kopiert und verschlüsselt...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>Ihr Gerät ist voll. Bitte löschen Sie einige Dateien, um Speicherplatz freizugeben.</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>Die Datei „%s“ existiert bereits.
Wenn Sie fortfahren, wird die vorhandene Datei überschrieben.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>Sie sind dabei, %d Dateien oder Ordner zu löschen.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Anwendung beenden; fragt, ob Dokumente gespeichert werden sollen
Beenden</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>Auswahl kopieren und in die Zwischenablage legen
Kopieren</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Auswahl ausschneiden und in die Zwischenablage legen
Ausschneiden</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Inhalt der Zwischenablage einfügen
Einfügen</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>&amp;Neuer Ordner	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>Erstellt einen neuen Ordner in der aktiven Ansicht
Neuer Ordner</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Löschen	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>Ausgewählte Elemente löschen
Löschen</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>&amp;Mein Computer	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>Bereich „Mein Computer“ ein- oder ausblenden
Bereich „Mein Computer“ ein- oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>&amp;Aktualisieren	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>Aktive Ansicht aktualisieren
Aktive Ansicht aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Statusleiste ein- oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>Über &amp;Vaultora...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen
Über</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>&amp;Lizenzvereinbarung</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>&amp;Online-Support</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Vaultora-Version</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>Diese Dateien konnten nicht in den verschlüsselten Speicher zurückgeschrieben werden. Ihre Änderungen wurden aufbewahrt in:
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>%1 wurde ausgelassen:
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 ist der verschlüsselte Speicher, liegt darin oder enthält ihn und kann nicht hineinkopiert werden.</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>%1 wurde nicht kopiert: Der verschlüsselte Speicher unterscheidet keine Namen, die sich nur in Groß- und Kleinschreibung unterscheiden, und %2 ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>Folgendes konnte nicht gelöscht werden:
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>Das Passwort wurde gelöscht, aber nicht alle Daten konnten vom Gerät entfernt werden. Vaultora wird jetzt beendet.
Löschen Sie die unten aufgeführten Einträge von Hand und starten Sie Vaultora dann erneut, um das Gerät neu einzurichten.</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>Die zulässige Anzahl an Passwortversuchen wurde überschritten!
Ihr Passwort wurde gelöscht, aber nicht alle Ihre Daten konnten vom Gerät entfernt werden.</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>Die Datei hat sich geändert, während sie gelesen wurde.</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>Der Name ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>Ein anderes der ausgewählten Objekte hat denselben Namen.</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 wurde neu gespeichert, während Sie die Datei geöffnet hatten. Ihre bearbeitete Kopie ist daneben als %2 gespeichert.</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>Der verschlüsselte Speicher unterscheidet keine Namen, die sich nur in Groß- und Kleinschreibung unterscheiden, und ein Element dieses Namens ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>Benutzerhandbuch konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>Das Objekt ist nicht mehr im verschlüsselten Speicher.</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>Wird auf das Gerät geschrieben...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>Wird auf den Datenträger geschrieben...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>Die kopierten Objekte konnten nicht nach %1 geschrieben werden:
%2
Sie sind dort möglicherweise unvollständig; keine Quelle wurde gelöscht.</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>Das Passwort wurde geändert. Verwenden Sie ab jetzt das neue Passwort.
Das Gerät hat nicht bestätigt, dass es die Änderung gespeichert hat.</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>Das Passwort wurde geändert, aber der neue Passworthinweis konnte nicht gespeichert werden:
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>Der Ordner im Speicher, in den es kopiert wurde, ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>Das gespeicherte Element ist beschädigt.</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>Ihr Gerät ist eingerichtet. Verwenden Sie ab jetzt Ihr neues Passwort.
Das Gerät hat nicht bestätigt, dass es das Passwort gespeichert hat.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 Bytes</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>%1 / %2 %3    (%4 bytes)</source>
        <translation>%1 / %2 %3    (%4 Bytes)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>Auf diesem Computer ist kein Webbrowser eingerichtet.</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>Auf diesem Computer ist keine Anwendung zum Öffnen dieses Dateityps eingerichtet.</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>Diese Dateien wurden gespeichert, aber das Gerät hat nicht bestätigt, dass es sie enthält. Ihre Änderungen wurden zusätzlich aufbewahrt in:
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>Diese geöffneten Dateien sind nicht mehr dort, wo sie geöffnet wurden: An ihrer Stelle steht etwas anderes, und was dort gespeichert wurde, wurde nicht zurückgeschrieben:
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>Das Gerät hat nicht bestätigt, dass es die Änderung gespeichert hat.</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 bleibt mit seinem ganzen Inhalt, wo es war, da nicht alles davon übertragen wurde.</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 wurde nur teilweise verschoben: Was davon ausgelassen wurde, bleibt dort.</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 bleibt, wo es war: Darin wurde während des Verschiebens etwas hinzugefügt oder geändert.</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 bleibt, wo es war: Es wurde während des Verschiebens geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 ist nicht mehr im verschlüsselten Speicher aufgeführt, aber das Gerät hat nicht bestätigt, dass es die Änderung gespeichert hat.</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 ist nicht mehr im verschlüsselten Speicher, aber sein Inhalt konnte nicht vom Gerät entfernt werden: %2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>Diese Dateien wurden beim letzten Lauf von Vaultora bearbeitet, und ihre Änderungen wurden jetzt in den verschlüsselten Speicher zurückgeschrieben:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>Symb&amp;olleisten</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>In Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>In Zwischenablage aus&amp;schneiden</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>Aus Zwischenablage &amp;einfügen</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>&amp;Baumansicht</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>Baumansicht anzeigen</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>&amp;Detailansicht</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>Detailansicht anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>&amp;Funktionstastenleiste</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>Funktionstastenleiste anzeigen</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>Ü&amp;bergeordneter Ordner</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>Zum übergeordneten Ordner wechseln</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>&amp;Stammordner</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>Zum Stammordner wechseln</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>&amp;Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>Zum persönlichen Ordner wechseln</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>Dialog „Einstellungen“ öffnen</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>Über &amp;Qt...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>&amp;Listenansicht</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>Listenansicht anzeigen</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>Firmen-Homepage öffnen</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>S&amp;ystemdateien anzeigen</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>Systemdateien anzeigen</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>Bereiche &amp;tauschen</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>Bereiche tauschen</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>Passwort &amp;ändern</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>Passwort und Passworthinweis ändern</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Desktop</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>Zum Desktop-Ordner wechseln</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>Daten &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>Den gesamten Speicher in einen Ordner extrahieren</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>&amp;Ordner erstellen:</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>In:</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>%1 bleibt gesperrt, während Sie die soeben geöffnete Datei bearbeiten.
Klicken Sie auf „OK“, nachdem Sie die Datei bearbeitet und gespeichert haben.
Dies dient Ihrem Schutz vor Datenverlust.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 ist beschädigt und kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>Die Anwendung für diesen Dateityp konnte nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>Bereichskopf</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>Bereichsverwaltung</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>Dateien werden kopiert</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>Daten wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>&amp;Zielordner für die Daten:</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>Bestätigung anfordern vor:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Assistentenseite</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>Bitte lesen Sie die EULA</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Assistentenseite</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>Abschluss</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>Assistenten abschließen und Anwendung verwenden</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Assistentenseite</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Einführung</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Sprache auswählen:</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Assistentenseite</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>Passwort einrichten</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>Passwort und Passwortinformationen festlegen</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Feststelltaste: AUS</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>VFS-Ansichtsverwaltung</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>Unbekannte Ausnahme abgefangen</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>Anwendungseinstellungen konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>Sicherheitsparameter werden initialisiert</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora benötigt %1 freien Speicherplatz auf dem Gerät. Geben Sie Speicherplatz frei und starten Sie Vaultora erneut.</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>Das Gerät ist schreibgeschützt: Vaultora kann nicht darauf schreiben.
Heben Sie den Schreibschutz des Geräts auf und starten Sie Vaultora erneut.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora wurde aus %1 gestartet; dieser Ort liegt auf keinem eingehängten Datenträger.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora wurde aus %1 gestartet, aber dessen Datenträger %2 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora wurde aus %1 gestartet; dieser Ort liegt nicht auf einem USB-Wechseldatenträger.</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora kann den Ordner seines verschlüsselten Speichers %1 auf dem Gerät nicht anlegen.</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora benötigt %1 freien Speicherplatz auf dem Gerät. Geben Sie Speicherplatz frei und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>Der Passworthinweis darf nicht mit dem Passwort identisch sein!</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Feststelltaste: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
Manifest-Datei: %1</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>Typ: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Zuletzt geändert: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Größe: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>%1 kann nicht nach %2 kopiert werden</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>Der Ordner %1 kann nicht in sich selbst kopiert werden (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 ist weder eine Datei noch ein Ordner noch eine Verknüpfung</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 existiert bereits und ist ein Ordner</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 ist die Quelle selbst</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>%1 kann nicht nach %2 verschoben werden: %3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>In den Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>Berechtigungen und Zeitstempel von %1 können nicht gesetzt werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>%1 kann nicht nach %2 kopiert werden: %3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 existiert bereits und ist kein Ordner</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>Typ: %1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
Erstellt: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Zuletzt geändert: %1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
Letzter Zugriff: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Größe: %1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
Besitzer: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>Einstellungen des Hauptfensters konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>Vaultora wurde beim letzten Mal nicht ordnungsgemäß beendet.
Dies kann passieren, wenn Sie das Gerät abziehen, ohne vorher die Anwendung zu schließen.
Bitte schließen Sie die Anwendung, bevor Sie das Gerät abziehen, andernfalls riskieren Sie Datenverlust oder beschädigte Daten.</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>Einstellungen des Hauptfensters konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>URL %1 konnte nicht im Standard-Webbrowser geöffnet werden</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>Das Ziel %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>Das Ziel %1 existiert nicht</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>%1 Element(e) nach %2 verschieben</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>%1 Element(e) nach %2 kopieren</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>%1 wird übersprungen.
Das Ziel
%2
ist identisch mit der Quelle
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>%1 wird übersprungen.
Der Zielordner %2 ist ein Unterordner des Quellordners %3</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>%1 Element(e) in %2 einfügen</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>Dateien werden verschoben</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>Dateien werden kopiert</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>nach %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei durch %2 ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Überschreiben</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Übers&amp;pringen</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>&amp;Alle überschreiben</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>A&amp;lle überspringen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Wiederholen</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>Zielordner auswählen</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>Daten konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>Ihre Daten wurden in %1 wiederhergestellt</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>Die Liste der gespeicherten Elemente kann nicht gelesen werden:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>%1 von %2 Elementen wurden nach %3 wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>%1 davon wurden ohne die unten genannten Elemente wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden in
%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation>Feststelltaste: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>Ordner kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>Ordner konnte nicht erstellt werden:
%1
in
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>Umbenennen fehlgeschlagen
%1
in
%2</translation>
    </message>
</context>
</TS>
