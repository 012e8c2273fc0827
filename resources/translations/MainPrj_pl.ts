<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>Okno hasła</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>Otwieranie %1</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>Formularz</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>&amp;Otwórz umowę EULA w domyślnej przeglądarce</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>Nie udało się otworzyć umowy EULA</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>Pasek klawiszy funkcyjnych</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>Otwórz podręcznik użytkownika.</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 Pomoc</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>Kopiuj plik z jednego panelu do drugiego.</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 Kopiuj</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>Przenieś plik z jednego panelu do drugiego.</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 Przenieś</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>Utwórz katalog w bieżącym panelu.</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 Nowy katalog</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>Usuń zaznaczone.</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 Usuń</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>Zmień nazwę pliku/katalogu</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 Zmień nazwę</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>Zakończ aplikację.</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 Zakończ</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>Logowanie</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Caps Lock:</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>Nie udało się zainicjować urządzenia USB.</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>Trwają testy integralności...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>Testy integralności zakończone pomyślnie</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Usuwanie ...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>Wyszukiwanie otwartych plików, które zostały zmienione</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>Wystąpił błąd podczas wyszukiwania otwartych plików</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Uwaga!</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>Zamknij aplikację Vaultora przed odłączeniem urządzenia!
W przeciwnym razie grozi to utratą lub uszkodzeniem danych.</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Umowa licencyjna</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Akceptuję</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Odrzucam</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>Przed kontynuowaniem przeczytaj poniższe ważne informacje.</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>Aby kontynuować, musisz zaakceptować warunki tej umowy.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Logowanie</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Hasło:</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>Nie pamiętasz hasła? Możesz przywrócić ustawienia fabryczne urządzenia. Wszystkie dane z urządzenia zostaną utracone.</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Zaloguj</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>&amp;Przywróć ustawienia fabryczne</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>Podpowiedź do hasła</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>Przekroczono dozwoloną liczbę prób wprowadzenia hasła!
Wszystkie dane i hasło zostały usunięte.</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>Nie udało się wymazać informacji zabezpieczających. Uruchom program ponownie i spróbuj jeszcze raz.</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>Hasło jest za krótkie.
Minimalna liczba znaków w haśle: %d.</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>Hasło jest nieprawidłowe.
W hasłach rozróżniana jest wielkość liter. Upewnij się, że klawisz Caps Lock jest wyłączony, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>Ostrożnie! Prawie wyczerpano dozwoloną liczbę prób wprowadzenia hasła.
Jeszcze jedna błędna próba, a wszystkie dane zostaną wymazane!</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>Wszystkie dane i informacje o haśle zostaną trwale wymazane!
Czy na pewno chcesz przywrócić ustawienia fabryczne urządzenia?</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>Dane zostały wymazane. Aplikacja Vaultora zostanie teraz zamknięta.
Uruchom ponownie Vaultora, aby skonfigurować urządzenie od nowa.</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>Parametry zabezpieczeń zostały skonfigurowane!</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>Aby ukończyć pracę kreatora konfiguracji i zacząć korzystać z programu Vaultora, kliknij poniżej przycisk &lt;Zakończ&gt;.




Dziękujemy,
Zespół Kestrane</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>Witamy w programie Vaultora!</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>Aby skonfigurować urządzenie, postępuj zgodnie z wyświetlanymi wskazówkami.
Konieczne będzie ustawienie hasła.


Kliknij &lt;Dalej&gt;, aby kontynuować.</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>Ochrona poufnych danych, które nosisz przy sobie</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>Siła klasy wojskowej
256-bitowe szyfrowanie AES</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Ustaw hasło</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Potwierdź hasło:</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>Podpowiedź do hasła:</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>Informacje o haśle</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>Hasło jest za długie.
Maksymalna liczba znaków w haśle: %d.</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>Wprowadź nowe hasło.
Minimalna liczba znaków w haśle: %d.
Dla maksymalnego bezpieczeństwa zalecane jest użycie liter, cyfr i symboli.</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>Hasło potwierdzające jest puste.
Wprowadź hasło ponownie, aby je potwierdzić.</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>Kliknij &lt;Dalej&gt;, aby kontynuować</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>Hasło potwierdzające nie jest zgodne. Wpisz je ponownie.</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - Kreator konfiguracji</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>Kreator konfiguracji nie został ukończony. Urządzenie nie jest jeszcze skonfigurowane.
Spróbuj ponownie, uruchamiając aplikację Vaultora lub ponownie podłączając urządzenie.</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>Plik już istnieje.</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>Za mało miejsca, aby kontynuować operację.</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>Zaszyfrowany system plików na urządzeniu został naruszony.</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>Nie udało się zapisać do strumienia pliku.</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>Nie udało się odczytać ze strumienia pliku.</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>Nie udało się zapisać do bezpiecznego strumienia.</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>Nie udało się odczytać z bezpiecznego strumienia.</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>Nieprawidłowa nazwa pliku lub katalogu.</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>Parametr jest poza zakresem</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>Zbiór właściwości nie został jeszcze zainicjowany</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>Właściwość nie jest ustawiona</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>Zaszyfrowany plik został otwarty tylko do odczytu.</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>Nie udało się odczytać właściwości aplikacji.</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>Nie udało się zapisać właściwości aplikacji.</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>Hasło jest puste lub niezgodne</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>Rozmiar bufora musi być wielokrotnością rozmiaru bloku.</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>Nie udało się zainicjować interfejsu kryptograficznego.</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>Algorytm szyfrowania różni się od algorytmu odszyfrowywania.</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>Za mały bufor</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>Szyfrowanie nie zostało zainicjowane</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>Odszyfrowywanie nie zostało zainicjowane</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>Dane wejściowe nie są autentyczne</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>Hasło jest za krótkie</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>Hasło jest za długie</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>Inicjowanie szyfrowania nie powiodło się.</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>Nie udało się zapisać parametrów szyfrowania.</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>Nieprawidłowy nagłówek zaszyfrowanego pliku.</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>Nie udało się odczytać pliku.</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>Strumień nie został zainicjowany</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>Nie udało się odczytać ze strumienia</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>Wystąpił nieudokumentowany błąd 0x%08X.</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>Wystąpił nieokreślony błąd.</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>Inicjowanie kreatora...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>Nowy katalog</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Zmień hasło</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Stare hasło:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>Nowe hasło:</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>Potwierdź nowe hasło:</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>Nowa podpowiedź do hasła:</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>Wprowadź stare hasło.</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>Stare hasło jest za długie.
Maksymalna liczba znaków w haśle: %d.</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>Wszystko gotowe! Kliknij &lt;OK&gt;, aby kontynuować.</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>Stare hasło jest nieprawidłowe.
W hasłach rozróżniana jest wielkość liter. Upewnij się, że klawisz Caps Lock jest wyłączony, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>Hasło zostało zmienione.</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>Odszyfrowywanie...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>Plik „%s” już istnieje.
Czy chcesz go zastąpić?</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>Katalog „%s” już istnieje.
Kontynuacja spowoduje zastąpienie istniejących plików.
Czy chcesz kontynuować?</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>Kopiowanie i szyfrowanie...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>Urządzenie jest pełne. Usuń niektóre pliki, aby zwolnić miejsce.</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>Plik „%s” już istnieje.
Kontynuacja spowoduje zastąpienie istniejącego pliku.
Czy chcesz kontynuować?</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>Anulowanie...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>Zostaną usunięte pliki lub katalogi (liczba: %d).
Czy chcesz kontynuować?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Widok</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opcje</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Język</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Zamyka aplikację; pyta o zapisanie dokumentów
Zakończ</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>Kopiuje zaznaczenie do schowka
Kopiuj</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Wycina zaznaczenie do schowka
Wytnij</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Wstawia zawartość schowka
Wklej</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>&amp;Nowy katalog	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>Tworzy nowy katalog w aktywnym widoku
Nowy katalog</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Usuń	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>Usuwa zaznaczone elementy
Usuń</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>&amp;Mój komputer	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>Pokaż lub ukryj panel Mój komputer
Pokaż lub ukryj panel Mój komputer</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>&amp;Odśwież	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>Odświeża aktywny widok
Odśwież aktywny widok</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Pasek &amp;stanu</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Pokazuje lub ukrywa pasek stanu
Przełącz pasek stanu</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>&amp;Informacje o Vaultora...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Wyświetla informacje o programie, numer wersji i prawa autorskie
Informacje</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>&amp;Umowa licencyjna</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>&amp;Pomoc techniczna online</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>Po&amp;dręcznik użytkownika</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Wersja Vaultora</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>Nie udało się zapisać tych plików z powrotem w magazynie. Zmiany zachowano w:
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>Pominięto %1:
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 jest zaszyfrowanym magazynem, znajduje się w nim lub go zawiera i nie można go do niego skopiować.</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>Nie skopiowano %1: zaszyfrowany magazyn nie rozróżnia nazw różniących się tylko wielkością liter, a %2 już tam jest.</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>Nie udało się wymazać:
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>Hasło zostało wymazane, ale nie wszystkie dane udało się usunąć z urządzenia. Aplikacja Vaultora zostanie teraz zamknięta.
Usuń ręcznie elementy wymienione poniżej, a następnie uruchom ponownie Vaultora, aby skonfigurować urządzenie od nowa.</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>Przekroczono dozwoloną liczbę prób wprowadzenia hasła!
Hasło zostało usunięte, ale nie wszystkie dane udało się usunąć z urządzenia.</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>Plik zmienił się podczas odczytu.</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>Nazwa nie jest poprawnym tekstem UTF-8.</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>Inny z zaznaczonych elementów ma taką samą nazwę.</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>Plik %1 został zapisany na nowo, gdy był otwarty. Edytowana kopia jest zapisana obok jako %2.</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>Zaszyfrowany magazyn nie rozróżnia nazw różniących się tylko wielkością liter, a element o tej nazwie już tam jest.</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>Nie udało się otworzyć podręcznika użytkownika</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>Tego elementu nie ma już w magazynie.</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>Zapisywanie na urządzeniu...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>Zapisywanie na dysku...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>Nie udało się zapisać skopiowanych elementów w %1:
%2
Mogą tam być niekompletne; żadne źródło nie zostało usunięte.</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Nie można usunąć %1: %2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>Hasło zostało zmienione. Od teraz używaj nowego hasła.
Urządzenie nie potwierdziło zapisania zmiany.</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>Hasło zostało zmienione, ale nie udało się zapisać nowej podpowiedzi do hasła:
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>To nie jest zwykły plik.</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>Folder magazynu, do którego był kopiowany, już nie istnieje.</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>Zapisany element jest uszkodzony.</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>Urządzenie jest skonfigurowane. Od teraz używaj nowego hasła.
Urządzenie nie potwierdziło zapisania hasła.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bajtów</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 bajtów</translation>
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
        <translation>%1 / %2 %3    (%4 bajtów)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>Na tym komputerze nie skonfigurowano przeglądarki internetowej.</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>Na tym komputerze nie skonfigurowano aplikacji do otwierania plików tego typu.</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>Te pliki zostały zapisane w magazynie, ale urządzenie nie potwierdziło, że je przechowuje. Zmiany zachowano także w:
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>Tych otwartych plików nie ma już tam, gdzie zostały otwarte: na ich miejscu jest coś innego, a to, co tam zapisano, nie zostało zapisane z powrotem:
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>Urządzenie nie potwierdziło zapisania zmiany.</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 pozostaje na miejscu wraz z całą zawartością, ponieważ nie udało się przenieść wszystkiego.</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 przeniesiono tylko częściowo: to, co zostało pominięte, pozostaje na miejscu.</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 pozostaje na miejscu: podczas przenoszenia coś w nim dodano lub zmieniono.</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 pozostaje na miejscu: zmienił się podczas przenoszenia.</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 nie figuruje już w magazynie, ale urządzenie nie potwierdziło zapisania zmiany.</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 nie ma już w magazynie, ale nie udało się usunąć jego zawartości z urządzenia: %2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>Te pliki były edytowane podczas ostatniego uruchomienia programu Vaultora, a ich zmiany zostały teraz zapisane z powrotem w magazynie:
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>Paski &amp;narzędzi</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>P&amp;rzejdź</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiuj</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Zakoń&amp;cz</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>&amp;Kopiuj do schowka</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>&amp;Wytnij do schowka</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>Wk&amp;lej ze schowka</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Zmień nazwę</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Zaznacz wszystko</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>&amp;Odznacz wszystko</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Odznacz wszystko</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>Widok &amp;drzewa</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>Pokaż widok drzewa</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>Widok szcz&amp;egółowy</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>Pokaż widok szczegółowy</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>Pokaż &amp;ukryte pliki</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>Pasek &amp;klawiszy funkcyjnych</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>Pokaż pasek klawiszy funkcyjnych</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>Katalog &amp;nadrzędny</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>Przejdź do katalogu nadrzędnego</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>Katalog &amp;główny</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>Przejdź do katalogu głównego</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>Katalog &amp;domowy</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>Przejdź do katalogu domowego</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Ustawienia...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>Otwórz okno ustawień</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>Informacje o &amp;Qt...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Przenieś</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>Widok &amp;listy</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>Pokaż widok listy</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>Otwórz stronę domową firmy</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>Pokaż pliki s&amp;ystemowe</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>Pokaż pliki systemowe</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>Zamień &amp;panele</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>Zamień panele</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>&amp;Zmień hasło</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>Zmień hasło i podpowiedź do hasła</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>&amp;Pulpit</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>Przejdź do katalogu Pulpit</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>&amp;Odzyskaj dane...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>Wyodrębnij cały magazyn do folderu</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>&amp;Utwórz katalog:</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>W:</translation>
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
        <translation>Nie udało się otworzyć %1</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>Program %1 pozostanie zablokowany podczas edycji otwartego pliku.
Po zakończeniu edycji i zapisaniu pliku kliknij „OK”.
To zabezpieczenie chroni przed utratą danych.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>Plik %1 jest uszkodzony i nie można go otworzyć.</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>Nie udało się uruchomić aplikacji dla tego typu pliku.</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>Nagłówek panelu</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>Menedżer paneli</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>Kopiowanie plików</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>Odzyskaj dane</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>&amp;Katalog docelowy dla danych:</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>Pytaj o potwierdzenie przed:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuwaniem</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiowaniem</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Przenoszeniem</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Strona kreatora</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>Przeczytaj umowę licencyjną (EULA)</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Strona kreatora</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>Zakończenie</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>Zakończ pracę kreatora i zacznij korzystać z aplikacji</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Strona kreatora</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Wprowadzenie</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Wybierz język:</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>Strona kreatora</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>Ustawianie hasła</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>Ustaw hasło i informacje o haśle</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock: WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>Polski</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>Menedżer widoków Vfs</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>Przechwycono nieznany wyjątek</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>Nie udało się przywrócić ustawień aplikacji</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>Inicjowanie parametrów zabezpieczeń</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora potrzebuje %1 wolnego miejsca na urządzeniu. Zwolnij trochę miejsca i uruchom Vaultora ponownie.</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>Urządzenie jest zabezpieczone przed zapisem: Vaultora nie może na nim zapisywać.
Wyłącz zabezpieczenie przed zapisem urządzenia i uruchom Vaultora ponownie.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora uruchomiono z %1, który nie znajduje się na żadnym zamontowanym woluminie.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora uruchomiono z %1, ale nie można znaleźć jego woluminu %2.</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora uruchomiono z %1, który nie znajduje się na wymiennym urządzeniu USB.</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora nie może utworzyć folderu zaszyfrowanego magazynu %1 na urządzeniu.</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora potrzebuje %1 wolnego miejsca na urządzeniu. Zwolnij trochę miejsca i spróbuj ponownie.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>Podpowiedź do hasła nie może być taka sama jak hasło!</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock: </translation>
    </message>
    <message>
        <source>ON</source>
        <translation>WŁĄCZONY</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
Plik manifestu: %1</translation>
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
        <translation>%1 bajtów</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>Typ: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Ostatnia modyfikacja: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Rozmiar: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>Nie można skopiować %1 do %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>Nie można skopiować katalogu %1 do niego samego (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Nie można odczytać %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 nie jest plikiem, katalogiem ani dowiązaniem</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 istnieje i jest katalogiem</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 jest samym źródłem</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>Nie można przenieść %1 do %2: %3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>Nie można usunąć %1: %2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>Nie można zapisywać w katalogu %1: %2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>Nie można ustawić uprawnień i znaczników czasu dla %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>Nie można skopiować %1 do %2: %3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Nie można utworzyć katalogu %1: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 istnieje i nie jest katalogiem</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Nie można odczytać katalogu %1: %2</translation>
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
Utworzono: %1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
Ostatnia modyfikacja: %1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
Ostatni odczyt: %1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
Rozmiar: %1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
Właściciel: %1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>WŁĄCZONY</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>Nie udało się przywrócić ustawień okna głównego</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>Aplikacja Vaultora nie została ostatnio poprawnie zamknięta.
Może się tak zdarzyć, gdy urządzenie zostanie odłączone bez wcześniejszego zamknięcia aplikacji.
Zamykaj aplikację przed odłączeniem urządzenia, w przeciwnym razie grozi to utratą lub uszkodzeniem danych.</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>Nie udało się zapisać ustawień okna głównego</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Informacje o %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Informacje o Qt</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>Nie udało się otworzyć adresu URL %1 w domyślnej przeglądarce</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>Miejsce docelowe %1 nie jest katalogiem</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>Miejsce docelowe %1 nie istnieje</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>Przenieś elementy (liczba: %1) do %2</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>Kopiuj elementy (liczba: %1) do %2</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>Pominięto %1.
Miejsce docelowe
%2
jest takie samo jak źródło
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>Pominięto %1.
Katalog docelowy %2 jest podkatalogiem katalogu źródłowego %3</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>Wklej elementy (liczba: %1) do %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>Przenoszenie plików</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>Kopiowanie plików</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>Przenoszenie</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Kopiowanie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>do %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Plik istnieje</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 już istnieje.
Czy chcesz zastąpić go elementem %2?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Zastąp</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Pomiń</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>Zastąp &amp;wszystkie</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>P&amp;omiń wszystkie</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>Ponó&amp;w</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>Wybierz katalog docelowy</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>Nie udało się odzyskać danych</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>Odzyskane dane zapisano w %1</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>Nie można odczytać listy zapisanych elementów:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>Odzyskano %1 z %2 elementów do %3.</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>%1 z nich odzyskano bez elementów wymienionych poniżej.</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>Potwierdzenia</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>Nie udało się zapisać ustawień w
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
        <translation>WŁĄCZONY</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>WYŁĄCZONY</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>Nie można utworzyć katalogu</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>Nie udało się utworzyć katalogu
%1
w
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>Nie udało się zmienić nazwy
%1
na
%2</translation>
    </message>
</context>
</TS>
