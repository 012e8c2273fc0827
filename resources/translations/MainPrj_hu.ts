<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>Jelszó párbeszédablak</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: KI</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>Megnyitás: %1</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>Mappa</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fájl</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>Űrlap</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>A licencszerződés &amp;megnyitása az alapértelmezett böngészőben</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>Nem sikerült megnyitni a licencszerződést</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>Funkcióbillentyűsor</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>A felhasználói kézikönyv megnyitása.</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 Súgó</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>Fájl másolása az egyik panelből a másikba.</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 Másolás</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>Fájl áthelyezése az egyik panelből a másikba.</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 Áthelyezés</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>Mappa létrehozása az aktuális panelben.</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 Új mappa</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>A kijelöltek törlése.</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 Törlés</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>Fájl/mappa átnevezése</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 Átnevezés</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>Kilépés az alkalmazásból.</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 Kilépés</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>Belépés</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Caps Lock:</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>KI</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>Nem sikerült előkészíteni az USB-eszközt.</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>Integritástesztek futtatása...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>Az integritástesztek sikeresek</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Törlés...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>Módosított megnyitott fájlok keresése</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>Hiba történt a megnyitott fájlok keresése közben</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Figyelem!</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>Az eszköz kihúzása előtt zárja be a Vaultora alkalmazást!
Ellenkező esetben adatvesztés vagy adatsérülés történhet.</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licencszerződés</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Elfogadom</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Elutasítom</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>A folytatás előtt olvassa el az alábbi fontos tudnivalókat.</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>A folytatáshoz el kell fogadnia a szerződés feltételeit.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Belépés</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Jelszó:</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>Elfelejtette a jelszavát? Visszaállíthatja az eszközt a gyári állapotra. Az eszközön lévő összes adat elvész.</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Belépés</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Mégse</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>&amp;Gyári visszaállítás</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>Jelszóemlékeztető</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>Túllépte a jelszópróbálkozások megengedett számát!
Az összes adata és a jelszava törölve lett.</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>Nem sikerült törölni a biztonsági adatokat. Indítsa újra, és próbálja meg ismét.</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>A jelszó túl rövid.
A jelszónak legalább %d karakterből kell állnia.</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>A jelszó helytelen.
A jelszó megkülönbözteti a kis- és nagybetűket; ellenőrizze, hogy a Caps Lock ki van-e kapcsolva, és próbálja újra.</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>Vigyázat! Majdnem elérte a jelszópróbálkozások megengedett számát.
Még egy hibás próbálkozás, és az összes adata törlődik!</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>Minden adat és jelszóadat véglegesen törlődik!
Biztosan visszaállítja az eszközt a gyári állapotra?</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>Az adatok törlése sikerült. A Vaultora alkalmazás most bezárul.
Az eszköz újbóli beállításához indítsa el ismét a Vaultora alkalmazást.</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>A biztonsági paraméterek beállítása sikerült!</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>A beállítási varázsló befejezéséhez és a Vaultora használatának megkezdéséhez kattintson az alábbi &lt;Befejezés&gt; gombra.




Köszönjük!
A Kestrane csapata</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>Üdvözli Önt a Vaultora!</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>Az eszköz beállításához kövesse a menüket és az utasításokat.
Meg kell adnia egy jelszót.


A folytatáshoz kattintson a &lt;Következő&gt; gombra.</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>Bizalmas adatai védelme útközben</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>Katonai erősségű
256 bites AES-titkosítás</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Jelszó beállítása</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Jelszó megerősítése:</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>Jelszóemlékeztető:</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>Jelszóadatok</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>A jelszó túl hosszú.
A jelszó legfeljebb %d karakterből állhat.</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>Adjon meg egy új jelszót.
A jelszónak legalább %d karakterből kell állnia.
A legnagyobb biztonság érdekében ajánlott betűket, számokat és szimbólumokat is használni.</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>A megerősítő jelszó üres.
A megerősítéshez írja be újra a jelszót.</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>A folytatáshoz kattintson a &lt;Következő&gt; gombra</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>A megerősítő jelszó nem egyezik. Írja be újra.</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - Beállítási varázsló</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>A beállítási varázsló nem fejeződött be. Az eszköz még nincs beállítva.
Próbálja újra a Vaultora alkalmazás elindításával vagy az eszköz újbóli csatlakoztatásával.</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>A fájl már létezik.</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>Nincs elég hely a művelet folytatásához.</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>Az eszközön lévő titkosított fájlrendszert illetéktelenül módosították.</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>Nem sikerült írni a fájl-adatfolyamba.</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>Nem sikerült olvasni a fájl-adatfolyamból.</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>Nem sikerült írni a biztonságos adatfolyamba.</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>Nem sikerült olvasni a biztonságos adatfolyamból.</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>Érvénytelen fájl- vagy mappanév.</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>A paraméter a tartományon kívül esik</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>A tulajdonságtár még nincs inicializálva</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>A tulajdonság nincs beállítva</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>A titkosított fájl csak olvasásra lett megnyitva.</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>Nem sikerült beolvasni egy alkalmazástulajdonságot.</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>Nem sikerült kiírni egy alkalmazástulajdonságot.</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>A jelszó üres, vagy nem egyezik</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>A pufferméretnek a blokkméret többszörösének kell lennie.</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>Nem sikerült inicializálni a titkosítási API-t.</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>A titkosítási algoritmus eltér a visszafejtési algoritmustól.</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>Túl kicsi a puffer</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>A titkosítás nincs inicializálva</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>A visszafejtés nincs inicializálva</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>A bemeneti adatok nem hitelesek</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>A jelszó túl rövid</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>A jelszó túl hosszú</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>A titkosítás inicializálása sikertelen.</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>Nem sikerült menteni a titkosítási paramétereket.</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>Érvénytelen titkosított fájlfejléc.</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>Nem sikerült beolvasni a fájlt.</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>Az adatfolyam nincs inicializálva</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>Nem sikerült olvasni az adatfolyamból</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>Nem dokumentált hiba történt: 0x%08X.</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>Nem meghatározott hiba történt.</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>Varázsló előkészítése...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>Új mappa</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Jelszó módosítása</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Régi jelszó:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>Új jelszó:</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>Új jelszó megerősítése:</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>Új jelszóemlékeztető:</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>Adja meg a régi jelszót.</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>A régi jelszó túl hosszú.
A jelszó legfeljebb %d karakterből állhat.</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>Minden kész! Ha készen áll, kattintson az &lt;OK&gt; gombra.</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>A régi jelszó helytelen.
A jelszó megkülönbözteti a kis- és nagybetűket; ellenőrizze, hogy a Caps Lock ki van-e kapcsolva, és próbálja újra.</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>A jelszó módosítása sikerült.</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>Visszafejtés...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>A(z) „%s” fájl már létezik.
Felülírja?</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>A(z) „%s” mappa már létezik.
A folytatással felülírja a meglévő fájlokat.
Folytatja?</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>Másolás és titkosítás...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>Az eszköz megtelt. Töröljön néhány fájlt, hogy helyet szabadítson fel.</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>A(z) „%s” fájl már létezik.
A folytatással felülírja a meglévő fájlt.
Folytatja?</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>Megszakítás...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>%d fájl vagy mappa törlésére készül.
Folytatja?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fájl</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Szerkesztés</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Nézet</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Beállítások</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>S&amp;úgó</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Nyelv</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Kilépés az alkalmazásból; rákérdez a dokumentumok mentésére
Kilépés</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>A kijelölés másolása a vágólapra
Másolás</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>A kijelölés kivágása a vágólapra
Kivágás</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>A vágólap tartalmának beillesztése
Beillesztés</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>Ú&amp;j mappa	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>Új mappa létrehozása az aktív nézetben
Új mappa</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Törlés	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>A kijelölt elemek törlése
Törlés</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>&amp;Sajátgép	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>A Sajátgép panel megjelenítése vagy elrejtése
A Sajátgép panel megjelenítése vagy elrejtése</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>&amp;Frissítés	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>Az aktív nézet frissítése
Aktív nézet frissítése</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Á&amp;llapotsor</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Az állapotsor megjelenítése vagy elrejtése
Állapotsor be/ki</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>A Vaultora &amp;névjegye...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>A program adatainak, verziószámának és szerzői jogi adatainak megjelenítése
Névjegy</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>&amp;Licencszerződés</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>&amp;Online támogatás</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>&amp;Felhasználói kézikönyv</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Vaultora verzió</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>Ezeket a fájlokat nem sikerült visszaírni a tárolóba. A módosításai itt maradtak meg:
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>%1 kimaradt:
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 nem másolható a titkosított tárolóba, mert maga a tároló, benne található, vagy tartalmazza azt.</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>%1 nem lett átmásolva: a titkosított tároló nem különbözteti meg a csak kis- és nagybetűkben eltérő neveket, és %2 már ott van.</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>Ezeket nem sikerült törölni:
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>A jelszó törölve lett, de nem sikerült minden adatot eltávolítani az eszközről. A Vaultora alkalmazás most bezárul.
Törölje kézzel az alább felsoroltakat, majd az eszköz újbóli beállításához indítsa el ismét a Vaultora alkalmazást.</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>Túllépte a jelszópróbálkozások megengedett számát!
A jelszava törölve lett, de nem sikerült minden adatát eltávolítani az eszközről.</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>A fájl megváltozott olvasás közben.</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>A név nem érvényes UTF-8.</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>Egy másik kijelölt elemnek is ugyanez a neve.</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 újra mentésre került, amíg meg volt nyitva. A szerkesztett példány mellette van mentve %2 néven.</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>A titkosított tároló nem különbözteti meg a csak kis- és nagybetűkben eltérő neveket, és egy ilyen nevű elem már ott van.</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>Nem sikerült megnyitni a felhasználói kézikönyvet</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>Az elem már nincs a tárolóban.</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>Írás az eszközre...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>Írás a lemezre...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>A másolt elemeket nem sikerült ide írni: %1
%2
Lehet, hogy ott hiányosak; egyetlen forrás sem lett törölve.</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Nem törölhető: %1: %2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>A jelszó megváltozott. Mostantól az új jelszót használja.
Az eszköz nem erősítette meg, hogy a változást tárolta.</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>A jelszó megváltozott, de az új jelszóemlékeztetőt nem sikerült menteni:
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Nem szabályos fájl.</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>A tároló mappája, amelybe a másolás folyt, már nem létezik.</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>A tárolt elem sérült.</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>Az eszköz be van állítva. Mostantól az új jelszavát használja.
Az eszköz nem erősítette meg, hogy a jelszót tárolta.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bájt</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 bájt</translation>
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
        <translation>%1 / %2 %3    (%4 bájt)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>Ezen a számítógépen nincs webböngésző beállítva.</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>Ezen a számítógépen nincs beállítva alkalmazás az ilyen típusú fájlok megnyitására.</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>Ezek a fájlok a tárolóba kerültek, de az eszköz nem erősítette meg, hogy megőrzi őket. A módosításai itt is megmaradtak:
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>Ezek a megnyitott fájlok már nincsenek ott, ahol megnyitották őket: a helyükön valami más áll, és ami oda lett mentve, nem került vissza a tárolóba:
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>Az eszköz nem erősítette meg, hogy a változást tárolta.</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 a teljes tartalmával a helyén marad, mert nem minden került át belőle.</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 csak részben lett áthelyezve: ami kimaradt belőle, ott marad.</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 a helyén marad: az áthelyezés közben valami bekerült vagy megváltozott benne.</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 a helyén marad: az áthelyezés közben megváltozott.</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 már nem szerepel a tárolóban, de az eszköz nem erősítette meg, hogy a változást tárolta.</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 már nincs a tárolóban, de a tartalmát nem sikerült eltávolítani az eszközről: %2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>Ezeket a fájlokat a Vaultora legutóbbi futása közben szerkesztették, és a módosításaik most vissza lettek írva a tárolóba:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>&amp;Eszköztárak</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>&amp;Ugrás</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logó</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Másolás</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Kilépés</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>Másolás a &amp;vágólapra</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>&amp;Kivágás a vágólapra</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>&amp;Beillesztés a vágólapról</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Át&amp;nevezés</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>Ö&amp;sszes kijelölése</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>Kijelö&amp;lés megszüntetése</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Kijelölés megszüntetése</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>Fa&amp;nézet</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>Fanézet megjelenítése</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>&amp;Részletes nézet</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>Részletes nézet megjelenítése</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>Re&amp;jtett fájlok megjelenítése</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>Funkció&amp;billentyűsor</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>Funkcióbillentyűsor megjelenítése</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>&amp;Szülőmappa</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>Ugrás a szülőmappába</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>&amp;Gyökérmappa</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>Ugrás a gyökérmappába</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>Saját &amp;mappa</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>Ugrás a saját mappába</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Beállítások...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>A Beállítások párbeszédablak megnyitása</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>&amp;A Qt névjegye...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>Á&amp;thelyezés</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>Lis&amp;tanézet</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>Listanézet megjelenítése</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>A cég honlapjának megnyitása</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>Rendszerfájl&amp;ok megjelenítése</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>Rendszerfájlok megjelenítése</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>&amp;Panelek cseréje</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>Panelek cseréje</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>&amp;Jelszó módosítása</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>Jelszó és jelszóemlékeztető módosítása</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Asztal</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>Ugrás az Asztal mappába</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>Adatok &amp;helyreállítása...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>A teljes tároló kibontása egy mappába</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>Új &amp;mappa:</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>Hely:</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Nem sikerült megnyitni: %1</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>A(z) %1 zárolva marad, amíg a most megnyitott fájlt szerkeszti.
A szerkesztés befejezése és a fájl mentése után kattintson az „OK” gombra.
Ez az Ön védelmét szolgálja, hogy ne vesszenek el adatok.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 sérült, ezért nem nyitható meg.</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>Az ehhez a fájltípushoz tartozó alkalmazást nem sikerült elindítani.</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>Panelfejléc</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>Panelkezelő</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>Fájlok másolása</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>Adatok helyreállítása</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>&amp;Mappa a kinyert adatoknak:</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>Megerősítés kérése ezek előtt:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Törlés</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Másolás</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>Á&amp;thelyezés</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Beállítások</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Varázslóoldal</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>Olvassa el a licencszerződést</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Varázslóoldal</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>Befejezés</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>A varázsló befejezése és az alkalmazás használatának megkezdése</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Varázslóoldal</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Bevezetés</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Nyelv kiválasztása:</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Varázslóoldal</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>Jelszó beállítása</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>A jelszó és a jelszóadatok beállítása</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: KI</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>Magyar</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>VFS-nézetkezelő</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>Ismeretlen kivétel történt</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>Nem sikerült visszaállítani az alkalmazás beállításait</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>Biztonsági paraméterek előkészítése</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>A Vaultorának %1 szabad helyre van szüksége az eszközön. Szabadítson fel helyet, és indítsa újra a Vaultorát.</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>Az eszköz írásvédett: a Vaultora nem tud írni rá.
Kapcsolja ki az eszköz írásvédelmét, és indítsa el ismét a Vaultora alkalmazást.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>A Vaultora alkalmazás a(z) %1 helyről indult, amely egyetlen csatlakoztatott köteten sincs.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>A Vaultora alkalmazás a(z) %1 helyről indult, de a(z) %2 kötet nem található.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>A Vaultora alkalmazás a(z) %1 helyről indult, amely nem cserélhető USB-eszközön van.</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>A Vaultora nem tudja létrehozni a titkosított tároló mappáját (%1) az eszközön.</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>A Vaultorának %1 szabad helyre van szüksége az eszközön. Szabadítson fel helyet, és próbálja újra.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>A jelszóemlékeztető nem egyezhet meg a jelszóval!</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>BE</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>KI</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
Jegyzékfájl: %1</translation>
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
        <translation>%1 bájt</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>Típus: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Utolsó módosítás: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Méret: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>%1 nem másolható ide: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>A mappa nem másolható önmagába: %1 (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Nem olvasható: %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 nem fájl, mappa vagy hivatkozás</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 már létezik, és mappa</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 maga a forrás</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>%1 nem helyezhető át ide: %2: %3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Nem törölhető: %1: %2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>Nem lehet írni a mappába: %1: %2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>Nem állíthatók be a jogosultságok és az időpontok: %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Nem írható: %1: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>%1 nem másolható ide: %2: %3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Nem hozható létre a mappa: %1: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 már létezik, és nem mappa</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Nem olvasható a mappa: %1: %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>Típus: %1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
Létrehozva: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Utolsó módosítás: %1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
Utolsó olvasás: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Méret: %1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
Tulajdonos: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>BE</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>KI</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>Nem sikerült visszaállítani a főablak beállításait</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>A Vaultora alkalmazás legutóbb nem záródott be megfelelően.
Ez akkor fordulhat elő, ha az alkalmazás bezárása előtt kihúzza az eszközt.
Az eszköz kihúzása előtt zárja be az alkalmazást, különben adatvesztés vagy adatsérülés történhet.</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>Nem sikerült menteni a főablak beállításait</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>A(z) %1 névjegye</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>A Qt névjegye</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>Nem sikerült megnyitni az URL-t az alapértelmezett böngészőben: %1</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>A cél nem mappa: %1</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>A cél nem létezik: %1</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>%1 elem áthelyezése ide: %2</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>%1 elem másolása ide: %2</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>Kihagyás: %1.
A cél
%2
azonos a forrással:
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>Kihagyás: %1.
A célmappa (%2) a forrásmappa (%3) almappája</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>%1 elem beillesztése ide: %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>Fájlok áthelyezése</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>Fájlok másolása</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>Áthelyezés</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Másolás</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>ide: %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Kész</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>A fájl létezik</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>A(z) %1 már létezik.
Lecseréli erre: %2?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Felülírás</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Kihagyás</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>Ö&amp;sszes felülírása</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>Összes kiha&amp;gyása</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>Ú&amp;jra</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>Válassza ki a célmappát</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>Nem sikerült helyreállítani az adatokat</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>Az adatok helyreállítva ide: %1</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>A tárolt elemek listája nem olvasható:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>%2 elemből %1 lett helyreállítva ide: %3.</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>Közülük %1 az alább felsorolt elemek nélkül lett helyreállítva.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>Megerősítés</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>Nem sikerült menteni a beállításokat ide:
%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>BE</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>KI</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>Nem hozható létre a mappa</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>Nem sikerült létrehozni a mappát:
%1
itt:
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>Az átnevezés nem sikerült:
%1
erre:
%2</translation>
    </message>
</context>
</TS>
