<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>密碼對話框</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock：關閉</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>正在開啟 %1</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>在預設網頁瀏覽器中開啟使用者授權合約(&amp;O)</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>無法開啟使用者授權合約</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>功能鍵按鈕列</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>開啟使用手冊。</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 說明</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>將檔案從一個面板複製到另一個面板。</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 複製</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>將檔案從一個面板移動到另一個面板。</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 移動</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>在目前的面板中建立資料夾。</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 新資料夾</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>刪除所選項目。</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 刪除</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>重新命名檔案/資料夾</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 重新命名</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>結束應用程式。</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 結束</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Caps Lock：</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>無法初始化 USB 裝置。</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>正在執行完整性測試…</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>完整性測試成功</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>正在刪除…</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>正在掃描已開啟且經過修改的檔案</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>掃描已開啟的檔案時發生錯誤</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>注意！</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>拔除裝置前，請先關閉 Vaultora 應用程式！
否則可能導致資料遺失或損毀。</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>授權合約</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接受</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>拒絕</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>繼續之前，請先閱讀下列重要資訊。</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>您必須接受本合約的條款才能繼續執行。</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼：</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>忘記密碼了嗎？您可以將裝置重設為原廠設定，裝置上的所有資料都將遺失。</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>登入(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>重設為原廠設定(&amp;R)</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>密碼提示</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>已超過允許的密碼重試次數！
您的資料和密碼均已刪除。</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>無法抹除安全性資訊。請重新啟動後再試一次。</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>密碼太短。
密碼至少必須有 %d 個字元。</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>您的密碼不正確。
密碼區分大小寫，請確認 Caps Lock 已關閉，然後再試一次。</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>警告！您即將超過允許的密碼重試次數。
再輸入錯誤一次，您的所有資料都將被抹除！</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>所有資料和密碼資訊都將被永久抹除！
確定要將裝置重設為原廠設定嗎？</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>資料已成功抹除。Vaultora 應用程式即將自行關閉。
請再次執行 Vaultora 以重新設定裝置。</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>您的安全性參數已設定成功！</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>若要完成設定精靈並開始使用 Vaultora，請按下方的 &lt;完成&gt; 按鈕。




謝謝您，
Kestrane 團隊</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>歡迎使用 Vaultora！</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>若要設定您的裝置，請依照選單和指示操作。
您必須設定一組密碼。


請按 &lt;下一個&gt; 繼續。</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>在傳輸途中保護您的敏感資料</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>軍規等級
256 位元 AES 加密</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>設定密碼</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>確認密碼：</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>密碼提示：</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>密碼資訊</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>密碼太長。
密碼最多只能有 %d 個字元。</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>請輸入新密碼。
密碼至少必須有 %d 個字元。
為獲得最高安全性，建議混合使用字母、數字和符號。</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>確認密碼是空的。
請再次輸入密碼以進行確認。</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>請按 &lt;下一個&gt; 繼續</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>確認密碼不相符。請重新輸入。</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - 設定精靈</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>設定精靈未完成。您的裝置尚未設定。
請重新執行 Vaultora 應用程式或重新插入裝置，再試一次。</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>檔案已存在。</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>空間不足，無法繼續此操作。</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>裝置上的加密檔案系統已遭竄改。</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>無法寫入檔案串流。</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>無法讀取檔案串流。</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>無法寫入安全串流。</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>無法讀取安全串流。</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>檔案或資料夾的名稱無效。</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>參數超出範圍</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>屬性集尚未初始化</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>屬性未設定</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>已用唯讀方式開啟加密檔案。</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>無法讀取應用程式屬性。</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>無法寫入應用程式屬性。</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>密碼是空的或不相符</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>緩衝區大小必須是區塊大小的倍數。</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>無法初始化加密 API。</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>加密演算法與解密演算法不同。</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>緩衝區太小</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>加密尚未初始化</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>解密尚未初始化</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>輸入資料未通過真實性驗證</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>密碼太短</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>密碼太長</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>加密初始化失敗。</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>無法儲存加密參數。</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>加密檔案的標頭無效。</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>無法讀取檔案。</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>串流尚未初始化</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>無法讀取串流</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>發生未記載的錯誤 0x%08X。</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>發生未指明的錯誤。</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>正在初始化精靈…</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>新資料夾</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>變更密碼</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>舊密碼：</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>新密碼：</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>確認新密碼：</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>新密碼提示：</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>請輸入您的舊密碼。</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>您的舊密碼太長。
密碼最多只能有 %d 個字元。</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>已準備就緒！準備好後請按 &lt;確定&gt;。</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>舊密碼不正確。
密碼區分大小寫，請確認 Caps Lock 已關閉，然後再試一次。</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>密碼已成功變更。</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>正在解密…</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>檔案「%s」已存在。
要覆寫嗎？</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>資料夾「%s」已存在。
繼續將會覆寫現有的檔案。
要繼續嗎？</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>正在複製並加密…</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>您的裝置已滿。請刪除一些檔案以釋放空間。</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>檔案「%s」已存在。
繼續將會覆寫現有的檔案。
要繼續嗎？</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>正在取消…</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>您即將刪除 %d 個檔案或資料夾。
要繼續嗎？</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>選項(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>結束應用程式；會提示儲存文件
結束</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>複製所選項目並放到剪貼簿
複製</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>剪下所選項目並放到剪貼簿
剪下</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>插入剪貼簿的內容
貼上</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>新資料夾(&amp;N)	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>在作用中的檢視內建立新資料夾
新資料夾</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>刪除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>刪除所選項目
刪除</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>我的電腦(&amp;M)	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>顯示或隱藏「我的電腦」面板
顯示或隱藏「我的電腦」面板</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>重新整理(&amp;R)	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>重新整理作用中的檢視
重新整理作用中的檢視</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>狀態列(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>顯示或隱藏狀態列
切換狀態列</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>關於 Vaultora(&amp;A)…</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>顯示程式資訊、版本號碼和著作權
關於</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>授權合約(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>線上支援(&amp;O)</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>使用手冊(&amp;M)</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Vaultora 版本</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>這些檔案無法寫回加密儲存區。您所做的變更保留在：
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>已略過 %1：
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 是加密儲存區本身、位於其中或包含它，因此無法複製到其中。</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>未複製 %1：加密儲存區不區分僅大小寫不同的名稱，且 %2 已存在。</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>以下項目無法抹除：
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>密碼已抹除，但無法從裝置中移除所有資料。Vaultora 應用程式即將自行關閉。
請手動刪除下列項目，然後再次執行 Vaultora 以重新設定裝置。</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>已超過允許的密碼重試次數！
您的密碼已刪除，但無法從裝置中移除您的所有資料。</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>讀取檔案時檔案已變更。</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>名稱不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>所選項目中另有一項同名。</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 在您開啟期間被重新儲存。您編輯的副本已另存在其旁邊，名稱為 %2。</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>加密儲存區不區分僅大小寫不同的名稱，且已存在同名的項目。</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>無法開啟使用手冊</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>此項目已不在加密儲存區中。</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>正在寫入裝置...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>正在寫入磁碟...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>無法將複製的項目寫入 %1：
%2
它們在該處可能不完整，未刪除任何來源項目。</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>無法刪除 %1：%2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>密碼已變更。從現在起請使用新密碼。
裝置未確認已儲存此變更。</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>密碼已變更，但無法儲存新的密碼提示：
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>它不是一般檔案。</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>複製目標所在的儲存區資料夾已不存在。</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>儲存的項目已損毀。</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>您的裝置已設定。從現在起請使用新密碼。
裝置未確認已儲存此密碼。</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 位元組</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 位元組</translation>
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
        <translation>%1 / %2 %3    (%4 位元組)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>此電腦上未設定網頁瀏覽器。</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>此電腦上未設定可開啟此類型檔案的應用程式。</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>這些檔案已存入加密儲存區，但裝置未確認已保存它們。您所做的變更也保留在：
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>這些已開啟的檔案已不在開啟時的位置：那裡現在是別的東西，儲存在那裡的內容沒有寫回：
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>裝置未確認已儲存此變更。</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 連同其中的所有內容保留在原處，因為並非全部內容都已轉出。</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 僅部分移動：其中被略過的內容保留在原處。</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 保留在原處：移動期間其中有內容被新增或變更。</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 保留在原處：它在移動期間被變更。</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 已不再列於加密儲存區中，但裝置未確認已儲存此變更。</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 已不在加密儲存區中，但無法從裝置中刪除其內容：%2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>這些檔案是在上次執行 Vaultora 時編輯的，其變更現已寫回加密儲存區：
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>工具列(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>前往(&amp;G)</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>標誌</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>複製(&amp;C)</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>結束(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>複製到剪貼簿(&amp;C)</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>剪下到剪貼簿(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>從剪貼簿貼上(&amp;P)</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重新命名(&amp;R)</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>全部選擇(&amp;S)</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>全部取消選擇(&amp;E)</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>全部取消選擇</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>樹狀檢視(&amp;T)</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>顯示樹狀檢視</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>詳細檢視(&amp;D)</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>顯示詳細檢視</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>顯示隱藏檔案(&amp;H)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>功能鍵按鈕列(&amp;F)</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>檢視功能鍵按鈕列</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>上層(&amp;P)</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>前往上層資料夾</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>根資料夾(&amp;R)</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>前往根資料夾</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>主資料夾(&amp;H)</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>前往主資料夾</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>偏好設定(&amp;P)…</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>開啟偏好設定對話框</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>關於 Qt(&amp;B)…</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移動(&amp;M)</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>列表檢視(&amp;L)</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>顯示列表檢視</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>開啟公司首頁</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>顯示系統檔案(&amp;O)</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>顯示系統檔案</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>交換面板(&amp;P)</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>交換面板</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>變更密碼(&amp;C)</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>變更密碼和密碼提示</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>桌面(&amp;D)</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>前往桌面資料夾</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>復原資料(&amp;R)...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>將整個儲存區擷取到資料夾</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>建立資料夾(&amp;M)：</translation>
    </message>
    <message>
        <source>In:</source>
        <translation>位置：</translation>
    </message>
</context>
<context>
    <name>Panel</name>
    <message>
        <source>Panel</source>
        <translation>面板</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>無法開啟 %1</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>在您編輯剛開啟的檔案期間，%1 將保持鎖定。
完成編輯並儲存檔案後，請按「確定」。
此動作是為了保護您，避免遺失任何資料。</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 已損毀，無法開啟。</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>無法啟動此類檔案的應用程式。</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>面板標題</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>面板管理員</translation>
    </message>
</context>
<context>
    <name>ProgressDialogClass</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QtCopyDialog</name>
    <message>
        <source>Copying Files</source>
        <translation>正在複製檔案</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RecoverDataDialog</name>
    <message>
        <source>Recover Data</source>
        <translation>復原資料</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>復原資料的目的資料夾(&amp;D)：</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>執行下列操作前先確認：</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>複製(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移動(&amp;M)</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>精靈頁面</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>請閱讀使用者授權合約</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>精靈頁面</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>完成設定</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>完成精靈並開始使用應用程式</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>精靈頁面</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>簡介</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>選擇語言：</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>精靈頁面</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>密碼設定</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>設定密碼和密碼資訊</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock：關閉</translation>
    </message>
</context>
<context>
    <name>TranslatedLanguageAndCountryIfNeeded</name>
    <message>
        <source>English</source>
        <comment>Translated language (and country if needed); ex:
MainPrj_ro.tr: Romana
MainPrj_ro_RO.tr: Romana (Romania)</comment>
        <translation>漢語</translation>
    </message>
</context>
<context>
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>VFS 檢視管理員</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>攔截到不明的例外狀況</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>無法還原應用程式設定</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>正在初始化安全性參數</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora 需要裝置上有 %1 的可用空間。請釋放一些空間，然後重新啟動 Vaultora。</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>裝置處於防寫狀態：Vaultora 無法寫入其中。
請關閉裝置的防寫保護，然後再次啟動 Vaultora。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora 是從 %1 啟動的，該位置不在任何已掛載的磁碟區上。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora 是從 %1 啟動的，但找不到其所在的磁碟區 %2。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora 是從 %1 啟動的，該位置不在卸除式 USB 裝置上。</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora 無法在裝置上建立其加密儲存區資料夾 %1。</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora 需要裝置上有 %1 的可用空間。請釋放一些空間，然後再試一次。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>密碼提示不能與密碼相同！</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock：</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
清單檔案：%1</translation>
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
        <translation>%1 位元組</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>類型：%1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
上次修改：%1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
大小：%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileCopyEngine</name>
    <message>
        <source>%1 cannot be copied to %2</source>
        <translation>無法將 %1 複製到 %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>無法將資料夾 %1 複製到其本身之中 (%2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 不是檔案、資料夾或連結</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 已存在且是資料夾</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 就是來源本身</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>無法將 %1 移動到 %2：%3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>無法刪除 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>無法寫入資料夾 %1：%2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>無法設定 %1 的權限和時間：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>無法將 %1 複製到 %2：%3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>無法建立資料夾 %1：%2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 已存在且不是資料夾</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>無法讀取資料夾 %1：%2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>類型：%1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
建立時間：%1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
上次修改：%1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
上次讀取：%1</translation>
    </message>
    <message>
        <source>
Size: %1</source>
        <translation>
大小：%1</translation>
    </message>
    <message>
        <source>
Owner: %1</source>
        <translation>
擁有者：%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>無法還原主視窗設定</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>上次未正確關閉 Vaultora 應用程式。
若在未先關閉應用程式的情況下拔除裝置，就會發生這種情況。
拔除裝置前，請先關閉應用程式，否則可能導致資料遺失或損毀。</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>無法儲存主視窗設定</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>關於 %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>關於 Qt</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>無法在預設網頁瀏覽器中開啟網址 %1</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>目的地 %1 不是資料夾</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>目的地 %1 不存在</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>將 %1 個項目移動到 %2</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>將 %1 個項目複製到 %2</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>略過 %1。
目的地
%2
與來源相同
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>略過 %1。
目的資料夾 %2 是來源資料夾 %3 的子資料夾</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>將 %1 個項目貼上到 %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>正在移動檔案</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>正在複製檔案</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>正在移動</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>正在複製</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>to %1</source>
        <translation>到 %1</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>檔案已存在</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 已存在。
要以 %2 取代它嗎？</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆寫(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>略過(&amp;S)</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>全部覆寫(&amp;A)</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>全部略過(&amp;K)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>重試(&amp;R)</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>選擇目的資料夾</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>無法復原資料</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>您的資料已復原至 %1</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>無法讀取儲存項目的清單：
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>已將 %2 個項目中的 %1 個復原到 %3。</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>其中 %1 個在復原時缺少下列項目。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>無法將設定儲存到
%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SetupPasswordWizardPage</name>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock：</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>無法建立資料夾</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>無法在
%2
中建立資料夾
%1</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>重新命名失敗
%1
改為
%2</translation>
    </message>
</context>
</TS>
