<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no application associated with the given file name extension.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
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
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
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
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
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
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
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
        <translation>German</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Owner: %1</source>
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
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to restore main window settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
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
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
