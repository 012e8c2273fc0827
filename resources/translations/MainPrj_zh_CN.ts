<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!.
Your data and password have all been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>汉语</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupWizard</name>
    <message>
        <source>Failed to open user manual</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
