<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Password Dialog</source>
        <translation>密码对话框</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock：关闭</translation>
    </message>
</context>
<context>
    <name>DeviceLaunch</name>
    <message>
        <source>Opening %1</source>
        <translation>正在打开 %1</translation>
    </message>
</context>
<context>
    <name>EncryptedFileSystemNode</name>
    <message>
        <source>Directory</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
</context>
<context>
    <name>EulaWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>&amp;Open EULA in default Web browser</source>
        <translation>在默认 Web 浏览器中打开最终用户许可协议(&amp;O)</translation>
    </message>
    <message>
        <source>Failed to open EULA</source>
        <translation>无法打开最终用户许可协议</translation>
    </message>
</context>
<context>
    <name>FunctionKeysButtonBox</name>
    <message>
        <source>Function Keys Button Box</source>
        <translation>功能键按钮栏</translation>
    </message>
    <message>
        <source>Open User Manual.</source>
        <translation>打开用户手册。</translation>
    </message>
    <message>
        <source>F&amp;1 Help</source>
        <translation>F&amp;1 帮助</translation>
    </message>
    <message>
        <source>Copy file from one panel to the other.</source>
        <translation>将文件从一个面板复制到另一个面板。</translation>
    </message>
    <message>
        <source>F&amp;5 Copy</source>
        <translation>F&amp;5 复制</translation>
    </message>
    <message>
        <source>Move file from one panel to the other.</source>
        <translation>将文件从一个面板移动到另一个面板。</translation>
    </message>
    <message>
        <source>F&amp;6 Move</source>
        <translation>F&amp;6 移动</translation>
    </message>
    <message>
        <source>Create directory in current panel.</source>
        <translation>在当前面板中新建文件夹。</translation>
    </message>
    <message>
        <source>F&amp;7 Mk Dir</source>
        <translation>F&amp;7 新建文件夹</translation>
    </message>
    <message>
        <source>Delete selected.</source>
        <translation>删除所选项。</translation>
    </message>
    <message>
        <source>F&amp;8 Delete</source>
        <translation>F&amp;8 删除</translation>
    </message>
    <message>
        <source>Rename file/directory</source>
        <translation>重命名文件/文件夹</translation>
    </message>
    <message>
        <source>F&amp;9 Rename</source>
        <translation>F&amp;9 重命名</translation>
    </message>
    <message>
        <source>Quit application.</source>
        <translation>退出应用程序。</translation>
    </message>
    <message>
        <source>F1&amp;0 Quit</source>
        <translation>F1&amp;0 退出</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Caps Lock:</source>
        <translation>Caps Lock：</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>MainPrj</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to initiate USB device.</source>
        <translation>无法初始化 USB 设备。</translation>
    </message>
    <message>
        <source>Running integrity tests...</source>
        <translation>正在运行完整性测试...</translation>
    </message>
    <message>
        <source>Integrity tests succeeded</source>
        <translation>完整性测试已通过</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>正在删除...</translation>
    </message>
    <message>
        <source>Scanning for opened files that were modified</source>
        <translation>正在扫描已修改的打开文件</translation>
    </message>
    <message>
        <source>Error occurred while scanning for launched files</source>
        <translation>扫描已打开的文件时出错</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>注意！</translation>
    </message>
    <message>
        <source>Please close the Vaultora application before unplugging your device!
Otherwise you risk data loss or corruption.</source>
        <translation>请在拔出设备之前关闭 Vaultora 应用程序！
否则可能导致数据丢失或损坏。</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>许可协议</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接受</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Please read the following important information before continuing.</source>
        <translation>继续之前，请阅读以下重要信息。</translation>
    </message>
    <message>
        <source>You must accept the terms of this agreement before continuing running.</source>
        <translation>您必须接受本协议的条款才能继续运行。</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Forgot your password? You can reset the device to factory default. All data from the device will be lost.</source>
        <translation>忘记密码？您可以将设备重置为出厂设置。设备上的所有数据都将丢失。</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>登录(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Reset to factory default</source>
        <translation>重置为出厂设置(&amp;R)</translation>
    </message>
    <message>
        <source>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=dummy_url&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Password Reminder</source>
        <translation>密码提示</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your data and password have all been deleted.</source>
        <translation>已超过允许的密码重试次数！
您的数据和密码已全部删除。</translation>
    </message>
    <message>
        <source>Failed to erase security info. Please restart and try again.</source>
        <translation>无法擦除安全信息。请重新启动后重试。</translation>
    </message>
    <message>
        <source>The password is too short.
The password must have at least %d characters.</source>
        <translation>密码太短。
密码至少须包含 %d 个字符。</translation>
    </message>
    <message>
        <source>Your password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>密码不正确。
密码区分大小写，请确认 Caps Lock 已关闭，然后重试。</translation>
    </message>
    <message>
        <source>Beware! You have almost exceeded the allotted number of password retries.
One more incorrect retry and all of your data will be wiped!</source>
        <translation>警告！您即将超过允许的密码重试次数。
如果再输错一次密码，您的所有数据都将被擦除！</translation>
    </message>
    <message>
        <source>All data and password information will be permanently erased!
Are you sure you want to reset the device to factory default?</source>
        <translation>所有数据和密码信息都将被永久擦除！
确定要将设备重置为出厂设置吗？</translation>
    </message>
    <message>
        <source>Data was successfully erased. Vaultora application will now close itself.
Please run Vaultora again to reconfigure the device.</source>
        <translation>数据已成功擦除。Vaultora 应用程序现在将关闭。
请再次运行 Vaultora 以重新配置设备。</translation>
    </message>
    <message>
        <source>Your security parameters are successfully configured!</source>
        <translation>您的安全参数已配置成功！</translation>
    </message>
    <message>
        <source>To complete the Setup Wizard and begin using Vaultora, please press the &lt;Finish&gt; button below.




Thank You,
Kestrane Team</source>
        <translation>要完成设置向导并开始使用 Vaultora，请单击下方的 &lt;完成&gt; 按钮。




谢谢！
Kestrane 团队</translation>
    </message>
    <message>
        <source>Welcome to Vaultora!</source>
        <translation>欢迎使用 Vaultora！</translation>
    </message>
    <message>
        <source>To configure your device, please follow the menus and directions.
You will be required to set a password.


Please push &lt;Next&gt; to continue.</source>
        <translation>要配置设备，请按照菜单和说明进行操作。
您需要设置一个密码。


请单击 &lt;下一步&gt; 继续。</translation>
    </message>
    <message>
        <source>Protecting your sensitive data in transit</source>
        <translation>保护您随身携带的敏感数据</translation>
    </message>
    <message>
        <source>Military strength
256 bit AES encryption</source>
        <translation>军用级强度
256 位 AES 加密</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>确认密码：</translation>
    </message>
    <message>
        <source>Password Reminder:</source>
        <translation>密码提示：</translation>
    </message>
    <message>
        <source>Password Info</source>
        <translation>密码信息</translation>
    </message>
    <message>
        <source>The password is too long.
The password must have at most %d characters.</source>
        <translation>密码太长。
密码最多只能包含 %d 个字符。</translation>
    </message>
    <message>
        <source>Please enter a new password.
The password must have at least %d characters.
It is recommended that you incorporate letters, numbers and symbols for maximum security.</source>
        <translation>请输入新密码。
密码至少须包含 %d 个字符。
为获得最高安全性，建议密码同时包含字母、数字和符号。</translation>
    </message>
    <message>
        <source>Confirmation Password is empty.
Please reenter your password to confirm.</source>
        <translation>确认密码为空。
请再次输入密码以进行确认。</translation>
    </message>
    <message>
        <source>Please click &lt;Next&gt; to continue</source>
        <translation>请单击 &lt;下一步&gt; 继续</translation>
    </message>
    <message>
        <source>Confirmation Password does not match. Please retype it.</source>
        <translation>确认密码不匹配。请重新输入。</translation>
    </message>
    <message>
        <source> - Setup Wizard</source>
        <translation> - 设置向导</translation>
    </message>
    <message>
        <source>The Setup Wizard was not completed. Your device is not yet configured.
Please try again by running the Vaultora application or re-plugging your device.</source>
        <translation>设置向导未完成。您的设备尚未配置。
请重新运行 Vaultora 应用程序或重新插入设备后再试。</translation>
    </message>
    <message>
        <source>File already exists.</source>
        <translation>文件已存在。</translation>
    </message>
    <message>
        <source>There is not enough space to continue the operation.</source>
        <translation>空间不足，无法继续操作。</translation>
    </message>
    <message>
        <source>Encrypted file system on the device has been tampered with.</source>
        <translation>设备上的加密文件系统已被篡改。</translation>
    </message>
    <message>
        <source>Failed to write to file stream.</source>
        <translation>无法写入文件流。</translation>
    </message>
    <message>
        <source>Failed to read from file stream.</source>
        <translation>无法读取文件流。</translation>
    </message>
    <message>
        <source>Failed to write into secure stream.</source>
        <translation>无法写入安全流。</translation>
    </message>
    <message>
        <source>Failed to read from secure stream.</source>
        <translation>无法读取安全流。</translation>
    </message>
    <message>
        <source>Invalid name for a file or directory.</source>
        <translation>文件或文件夹名称无效。</translation>
    </message>
    <message>
        <source>Parameter is out of range</source>
        <translation>参数超出范围</translation>
    </message>
    <message>
        <source>Property bag not yet initialized</source>
        <translation>属性包尚未初始化</translation>
    </message>
    <message>
        <source>Property not set</source>
        <translation>属性未设置</translation>
    </message>
    <message>
        <source>Encrypted file was opened as read-only.</source>
        <translation>加密文件已以只读方式打开。</translation>
    </message>
    <message>
        <source>Failed to read an application property.</source>
        <translation>无法读取应用程序属性。</translation>
    </message>
    <message>
        <source>Failed to write an application property.</source>
        <translation>无法写入应用程序属性。</translation>
    </message>
    <message>
        <source>Password is empty or does not match</source>
        <translation>密码为空或不匹配</translation>
    </message>
    <message>
        <source>Buffer size must be multiple of block size.</source>
        <translation>缓冲区大小必须是块大小的整数倍。</translation>
    </message>
    <message>
        <source>Failed to initialize crypt api.</source>
        <translation>无法初始化加密 API。</translation>
    </message>
    <message>
        <source>Encryption algorithm is not the same as decryption algorithm.</source>
        <translation>加密算法与解密算法不一致。</translation>
    </message>
    <message>
        <source>Buffer too small</source>
        <translation>缓冲区太小</translation>
    </message>
    <message>
        <source>Encryption is not initialized</source>
        <translation>加密未初始化</translation>
    </message>
    <message>
        <source>Decryption is not initialized</source>
        <translation>解密未初始化</translation>
    </message>
    <message>
        <source>Input data is not authentic</source>
        <translation>输入数据未通过真实性验证</translation>
    </message>
    <message>
        <source>Password is too short</source>
        <translation>密码太短</translation>
    </message>
    <message>
        <source>Password is too long</source>
        <translation>密码太长</translation>
    </message>
    <message>
        <source>Encryption initialization failed.</source>
        <translation>加密初始化失败。</translation>
    </message>
    <message>
        <source>Failed to save encryption parameters.</source>
        <translation>无法保存加密参数。</translation>
    </message>
    <message>
        <source>Invalid encrypted file header.</source>
        <translation>加密文件头无效。</translation>
    </message>
    <message>
        <source>Failed to read file.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>Stream is not initialized</source>
        <translation>流未初始化</translation>
    </message>
    <message>
        <source>Failed to read from stream</source>
        <translation>无法读取流</translation>
    </message>
    <message>
        <source>Undocumented error 0x%08X occurred.</source>
        <translation>发生未记录的错误 0x%08X。</translation>
    </message>
    <message>
        <source>Unspecified error occured.</source>
        <translation>发生未指定的错误。</translation>
    </message>
    <message>
        <source>Initializing Wizard...</source>
        <translation>正在初始化向导...</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>更改密码</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>旧密码：</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>新密码：</translation>
    </message>
    <message>
        <source>Confirm New Password:</source>
        <translation>确认新密码：</translation>
    </message>
    <message>
        <source>New Password Reminder:</source>
        <translation>新密码提示：</translation>
    </message>
    <message>
        <source>Please enter your old password.</source>
        <translation>请输入旧密码。</translation>
    </message>
    <message>
        <source>Your old password is too long.
The password must have at most %d characters.</source>
        <translation>旧密码太长。
密码最多只能包含 %d 个字符。</translation>
    </message>
    <message>
        <source>Ready to proceed! Click &lt;OK&gt; when ready.</source>
        <translation>准备就绪！准备好后请单击 &lt;确定&gt;。</translation>
    </message>
    <message>
        <source>Old password is incorrect.
Passwords are case sensitive, please make sure Caps Lock is off and try again.</source>
        <translation>旧密码不正确。
密码区分大小写，请确认 Caps Lock 已关闭，然后重试。</translation>
    </message>
    <message>
        <source>Password successfully changed.</source>
        <translation>密码已成功更改。</translation>
    </message>
    <message>
        <source>Decrypting...</source>
        <translation>正在解密...</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Do you want to overwrite it?</source>
        <translation>文件“%s”已存在。
是否覆盖？</translation>
    </message>
    <message>
        <source>Directory &apos;%s&apos; already exists.
Continuing will overwrite existing files.
Do you want to continue?</source>
        <translation>文件夹“%s”已存在。
继续操作将覆盖现有文件。
是否继续？</translation>
    </message>
    <message>
        <source>Copying and Encrypting...</source>
        <translation>正在复制并加密...</translation>
    </message>
    <message>
        <source>Your Device is full. Please delete some files to free up space.</source>
        <translation>设备已满。请删除一些文件以释放空间。</translation>
    </message>
    <message>
        <source>File &apos;%s&apos; already exists.
Continuing will overwrite the existing file.
Do you want to continue?</source>
        <translation>文件“%s”已存在。
继续操作将覆盖现有文件。
是否继续？</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>正在取消...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>You are about to delete %d files or folders.
Do you want to continue?</source>
        <translation>即将删除 %d 个文件或文件夹。
是否继续？</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>退出应用程序；提示保存文档
退出</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>复制所选内容并将其放到剪贴板上
复制</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>剪切所选内容并将其放到剪贴板上
剪切</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>插入剪贴板内容
粘贴</translation>
    </message>
    <message>
        <source>&amp;New directory	Ctrl+D</source>
        <translation>新建文件夹(&amp;N)	Ctrl+D</translation>
    </message>
    <message>
        <source>Creates a new directory in the active view
New directory</source>
        <translation>在活动视图中新建文件夹
新建文件夹</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>删除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Delete selected item(s)
Delete</source>
        <translation>删除所选项
删除</translation>
    </message>
    <message>
        <source>&amp;My Computer	Ctrl+M</source>
        <translation>我的电脑(&amp;M)	Ctrl+M</translation>
    </message>
    <message>
        <source>Show or hide My Computer Panel
Show or hide My Computer Panel</source>
        <translation>显示或隐藏“我的电脑”面板
显示或隐藏“我的电脑”面板</translation>
    </message>
    <message>
        <source>&amp;Refresh	Ctrl+R</source>
        <translation>刷新(&amp;R)	Ctrl+R</translation>
    </message>
    <message>
        <source>Refresh the active view
Refresh active view</source>
        <translation>刷新活动视图
刷新活动视图</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>显示或隐藏状态栏
切换状态栏</translation>
    </message>
    <message>
        <source>&amp;About Vaultora...</source>
        <translation>关于 Vaultora(&amp;A)...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>显示程序信息、版本号和版权
关于</translation>
    </message>
    <message>
        <source>&amp;License Agreement</source>
        <translation>许可协议(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>在线支持(&amp;O)</translation>
    </message>
    <message>
        <source>User &amp;Manual</source>
        <translation>用户手册(&amp;M)</translation>
    </message>
    <message>
        <source>Vaultora Version</source>
        <translation>Vaultora 版本</translation>
    </message>
    <message>
        <source>These files could not be written back into the store. Your changes are kept in:
%1</source>
        <translation>无法将这些文件写回加密存储区。您的更改保存在：
%1</translation>
    </message>
    <message>
        <source>%1 was left out:
%2</source>
        <translation>已跳过 %1：
%2</translation>
    </message>
    <message>
        <source>%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.</source>
        <translation>%1 是加密存储区本身、位于加密存储区内或包含加密存储区，因此无法复制到加密存储区中。</translation>
    </message>
    <message>
        <source>%1 was not copied: the encrypted store does not tell names apart that differ only in case, and %2 is already there.</source>
        <translation>未复制 %1：加密存储不区分仅大小写不同的名称，且 %2 已存在。</translation>
    </message>
    <message>
        <source>These could not be erased:
%1</source>
        <translation>以下内容无法擦除：
%1</translation>
    </message>
    <message>
        <source>The password was erased, but not all data could be removed from the device. Vaultora application will now close itself.
Delete what is listed below by hand, then run Vaultora again to reconfigure the device.</source>
        <translation>密码已擦除，但无法从设备中删除全部数据。Vaultora 应用程序现在将关闭。
请手动删除下面列出的内容，然后再次运行 Vaultora 以重新配置设备。</translation>
    </message>
    <message>
        <source>The allotted number of password retries has been exceeded!
Your password has been deleted, but not all of your data could be removed from the device.</source>
        <translation>已超过允许的密码重试次数！
您的密码已删除，但无法从设备中删除您的全部数据。</translation>
    </message>
    <message>
        <source>The file changed while it was being read.</source>
        <translation>读取文件时文件已更改。</translation>
    </message>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>名称不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>Another of the selected items has the same name.</source>
        <translation>所选项目中另有一项同名。</translation>
    </message>
    <message>
        <source>%1 was stored anew while you had it open. Your edited copy is stored beside it as %2.</source>
        <translation>%1 在您打开期间被重新存储。您编辑的副本已另存在其旁边，名为 %2。</translation>
    </message>
    <message>
        <source>The encrypted store does not tell names apart that differ only in case, and an item of that name is already there.</source>
        <translation>加密存储不区分仅大小写不同的名称，且已存在同名的项目。</translation>
    </message>
    <message>
        <source>Failed to open user manual</source>
        <translation>无法打开用户手册</translation>
    </message>
    <message>
        <source>The item is no longer in the store.</source>
        <translation>该项目已不在加密存储区中。</translation>
    </message>
    <message>
        <source>Writing to the device...</source>
        <translation>正在写入设备...</translation>
    </message>
    <message>
        <source>Writing to the disk...</source>
        <translation>正在写入磁盘...</translation>
    </message>
    <message>
        <source>The copied items could not be written to %1:
%2
They may be incomplete there, and no source was deleted.</source>
        <translation>无法将复制的项目写入 %1：
%2
它们在该处可能不完整，未删除任何源项目。</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
    <message>
        <source>The password was changed. Use the new password from now on.
The device did not confirm that it has stored the change.</source>
        <translation>密码已更改。从现在起请使用新密码。
设备未确认已保存此更改。</translation>
    </message>
    <message>
        <source>The password was changed, but the new password reminder could not be saved:
%1</source>
        <translation>密码已更改，但无法保存新的密码提示：
%1</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>它不是普通文件。</translation>
    </message>
    <message>
        <source>The store folder it was being copied into is no longer there.</source>
        <translation>复制目标所在的存储区文件夹已不存在。</translation>
    </message>
    <message>
        <source>The stored item is damaged.</source>
        <translation>存储的项目已损坏。</translation>
    </message>
    <message>
        <source>Your device is configured. Use your new password from now on.
The device did not confirm that it has stored the password.</source>
        <translation>您的设备已配置。从现在起请使用新密码。
设备未确认已保存此密码。</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 / %2 bytes</source>
        <translation>%1 / %2 字节</translation>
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
        <translation>%1 / %2 %3    (%4 字节)</translation>
    </message>
    <message>
        <source>No web browser is set up on this computer.</source>
        <translation>此计算机上未设置网页浏览器。</translation>
    </message>
    <message>
        <source>No application on this computer is set up to open this type of file.</source>
        <translation>此计算机上未设置可打开此类型文件的应用程序。</translation>
    </message>
    <message>
        <source>These files were stored, but the device did not confirm that it holds them. Your changes are also kept in:
%1</source>
        <translation>这些文件已存入加密存储区，但设备未确认已保存它们。您的更改也保存在：
%1</translation>
    </message>
    <message>
        <source>These opened files are no longer where they were opened: something else stands in their place, and what was saved there was not written back:
%1</source>
        <translation>这些已打开的文件已不在打开时的位置：那里现在是别的东西，保存在那里的内容没有写回：
%1</translation>
    </message>
    <message>
        <source>The device did not confirm that it has stored the change.</source>
        <translation>设备未确认已保存此更改。</translation>
    </message>
    <message>
        <source>%1 stays where it was, with everything in it, since not all of it came out.</source>
        <translation>%1 连同其中的所有内容保留在原处，因为并非全部内容都已转出。</translation>
    </message>
    <message>
        <source>%1 was moved in part: what was left out of it stays there.</source>
        <translation>%1 仅部分移动：其中被略过的内容保留在原处。</translation>
    </message>
    <message>
        <source>%1 stays where it was: something in it was added or changed during the move.</source>
        <translation>%1 保留在原处：移动期间其中有内容被添加或更改。</translation>
    </message>
    <message>
        <source>%1 stays where it was: it changed during the move.</source>
        <translation>%1 保留在原处：它在移动期间被更改。</translation>
    </message>
    <message>
        <source>%1 is no longer listed in the store, but the device did not confirm that it has stored the change.</source>
        <translation>%1 已不再列于加密存储区中，但设备未确认已保存此更改。</translation>
    </message>
    <message>
        <source>%1 is no longer in the store, but its content could not be removed from the device: %2</source>
        <translation>%1 已不在加密存储区中，但无法从设备中删除其内容：%2</translation>
    </message>
    <message>
        <source>These files were edited while Vaultora last ran, and their changes have now been written back into the store:
%1</source>
        <translation>这些文件是在上次运行 Vaultora 时编辑的，其更改现已写回加密存储区：
%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tool&amp;bars</source>
        <translation>工具栏(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Go To</source>
        <translation>转到(&amp;G)</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>徽标</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Copy to Clipboard</source>
        <translation>复制到剪贴板(&amp;C)</translation>
    </message>
    <message>
        <source>Cu&amp;t to Clipboard</source>
        <translation>剪切到剪贴板(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Paste from Clipboard</source>
        <translation>从剪贴板粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>全选(&amp;S)</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>取消全选(&amp;E)</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Tree View</source>
        <translation>树状视图(&amp;T)</translation>
    </message>
    <message>
        <source>Show Tree View</source>
        <translation>显示树状视图</translation>
    </message>
    <message>
        <source>&amp;Detailed View</source>
        <translation>详细视图(&amp;D)</translation>
    </message>
    <message>
        <source>Show Detailed View</source>
        <translation>显示详细视图</translation>
    </message>
    <message>
        <source>Show &amp;Hidden Files</source>
        <translation>显示隐藏文件(&amp;H)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Function Keys Button Box</source>
        <translation>功能键按钮栏(&amp;F)</translation>
    </message>
    <message>
        <source>View Function Keys Button Box</source>
        <translation>显示功能键按钮栏</translation>
    </message>
    <message>
        <source>&amp;Parent</source>
        <translation>上级文件夹(&amp;P)</translation>
    </message>
    <message>
        <source>Go To Parent Directory</source>
        <translation>转到上级文件夹</translation>
    </message>
    <message>
        <source>&amp;Root</source>
        <translation>根文件夹(&amp;R)</translation>
    </message>
    <message>
        <source>Go To Root Directory</source>
        <translation>转到根文件夹</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>主文件夹(&amp;H)</translation>
    </message>
    <message>
        <source>Go To Home Directory</source>
        <translation>转到主文件夹</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>首选项(&amp;P)...</translation>
    </message>
    <message>
        <source>Open the Preferences dialog</source>
        <translation>打开“首选项”对话框</translation>
    </message>
    <message>
        <source>A&amp;bout Qt...</source>
        <translation>关于 Qt(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移动(&amp;M)</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>&amp;List View</source>
        <translation>列表视图(&amp;L)</translation>
    </message>
    <message>
        <source>Show List View</source>
        <translation>显示列表视图</translation>
    </message>
    <message>
        <source>Open Company Homepage</source>
        <translation>打开公司主页</translation>
    </message>
    <message>
        <source>Sh&amp;ow System Files</source>
        <translation>显示系统文件(&amp;O)</translation>
    </message>
    <message>
        <source>Show System Files</source>
        <translation>显示系统文件</translation>
    </message>
    <message>
        <source>Swap &amp;Panels</source>
        <translation>交换面板(&amp;P)</translation>
    </message>
    <message>
        <source>Swap Panels</source>
        <translation>交换面板</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>更改密码(&amp;C)</translation>
    </message>
    <message>
        <source>Change Password and Password Reminder</source>
        <translation>更改密码和密码提示</translation>
    </message>
    <message>
        <source>&amp;Desktop</source>
        <translation>桌面(&amp;D)</translation>
    </message>
    <message>
        <source>Go To Desktop Directory</source>
        <translation>转到桌面文件夹</translation>
    </message>
    <message>
        <source>&amp;Recover Data...</source>
        <translation>恢复数据(&amp;R)...</translation>
    </message>
    <message>
        <source>Extract the whole store into a folder</source>
        <translation>将整个存储区提取到文件夹</translation>
    </message>
</context>
<context>
    <name>NewDirectoryDialog</name>
    <message>
        <source>&amp;Make Directory:</source>
        <translation>新建文件夹(&amp;M)：</translation>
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
        <translation>无法打开 %1</translation>
    </message>
    <message>
        <source>%1 will remain locked while you edit the file you just opened.
After finishing editing and saving the file click &quot;OK&quot;.
This action is for your own protection to not lose any data.</source>
        <translation>在您编辑刚打开的文件期间，%1 将保持锁定。
完成编辑并保存文件后，请单击“确定”。
此操作是为了保护您的数据，以免丢失。</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be opened.</source>
        <translation>%1 已损坏，无法打开。</translation>
    </message>
    <message>
        <source>The application for this type of file could not be started.</source>
        <translation>无法启动此类文件的应用程序。</translation>
    </message>
</context>
<context>
    <name>PanelHeader</name>
    <message>
        <source>Panel Header</source>
        <translation>面板标题栏</translation>
    </message>
</context>
<context>
    <name>PanelManager</name>
    <message>
        <source>Panel Manager</source>
        <translation>面板管理器</translation>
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
        <translation>正在复制文件</translation>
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
        <translation>恢复数据</translation>
    </message>
    <message>
        <source>&amp;Directory to extract data:</source>
        <translation>数据提取目标文件夹(&amp;D)：</translation>
    </message>
</context>
<context>
    <name>SettingsConfirmationWidget</name>
    <message>
        <source>Get confirmation before:</source>
        <translation>执行以下操作前先确认：</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>移动(&amp;M)</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>SetupEulaWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>向导页</translation>
    </message>
    <message>
        <source>Please read EULA</source>
        <translation>请阅读最终用户许可协议</translation>
    </message>
</context>
<context>
    <name>SetupFinalizeWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>向导页</translation>
    </message>
    <message>
        <source>Finalize</source>
        <translation>完成设置</translation>
    </message>
    <message>
        <source>Finalize wizard and start using application</source>
        <translation>完成向导并开始使用应用程序</translation>
    </message>
</context>
<context>
    <name>SetupIntroductionWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>向导页</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>简介</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>选择语言：</translation>
    </message>
</context>
<context>
    <name>SetupPasswordWizardPage</name>
    <message>
        <source>WizardPage</source>
        <translation>向导页</translation>
    </message>
    <message>
        <source>Password setup</source>
        <translation>密码设置</translation>
    </message>
    <message>
        <source>Setup password and password info</source>
        <translation>设置密码和密码信息</translation>
    </message>
    <message>
        <source>Caps Lock: OFF</source>
        <translation>Caps Lock：关闭</translation>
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
    <name>VfsViewManager</name>
    <message>
        <source>Vfs View Manager</source>
        <translation>VFS 视图管理器</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Caught unknown exception</source>
        <translation>捕获到未知异常</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::Application</name>
    <message>
        <source>Failed to restore application settings</source>
        <translation>无法恢复应用程序设置</translation>
    </message>
    <message>
        <source>Initializing security parameters</source>
        <translation>正在初始化安全参数</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and start Vaultora again.</source>
        <translation>Vaultora 需要设备上有 %1 的可用空间。请释放一些空间，然后重新启动 Vaultora。</translation>
    </message>
    <message>
        <source>The device is write-protected: Vaultora cannot write to it.
Switch off the write protection of the device and start Vaultora again.</source>
        <translation>设备处于写保护状态：Vaultora 无法向其写入。
请关闭设备的写保护，然后再次启动 Vaultora。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is on no mounted volume.</source>
        <translation>Vaultora 是从 %1 启动的，该位置不在任何已挂载的卷上。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, whose volume %2 cannot be found.</source>
        <translation>Vaultora 是从 %1 启动的，但找不到其所在的卷 %2。</translation>
    </message>
    <message>
        <source>Vaultora was started from %1, which is not on a removable USB device.</source>
        <translation>Vaultora 是从 %1 启动的，该位置不在可移动 USB 设备上。</translation>
    </message>
    <message>
        <source>Vaultora cannot make its encrypted store folder %1 on the device.</source>
        <translation>Vaultora 无法在设备上创建其加密存储文件夹 %1。</translation>
    </message>
    <message>
        <source>Vaultora needs %1 of free space on the device. Free some space and try again.</source>
        <translation>Vaultora 需要设备上有 %1 的可用空间。请释放一些空间，然后重试。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::ChangePasswordDialog</name>
    <message>
        <source>The password reminder can not be the same as the password!</source>
        <translation>密码提示不能与密码相同！</translation>
    </message>
    <message>
        <source>Caps Lock: </source>
        <translation>Caps Lock：</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::EncryptedFileSystemModel</name>
    <message>
        <source>
Manifest file: %1</source>
        <translation>
清单文件：%1</translation>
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
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>Type: %1</source>
        <translation>类型：%1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
修改时间：%1</translation>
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
        <translation>无法将 %1 复制到 %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be copied into itself (%2)</source>
        <translation>无法将文件夹 %1 复制到其自身中（%2）</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a file, a folder or a link</source>
        <translation>%1 不是文件、文件夹或链接</translation>
    </message>
    <message>
        <source>%1 exists and is a folder</source>
        <translation>%1 已存在且是文件夹</translation>
    </message>
    <message>
        <source>%1 is the source itself</source>
        <translation>%1 就是源本身</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3</source>
        <translation>无法将 %1 移动到 %2：%3</translation>
    </message>
    <message>
        <source>Cannot delete %1: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2</source>
        <translation>无法写入文件夹 %1：%2</translation>
    </message>
    <message>
        <source>Cannot set the permissions and times of %1: %2</source>
        <translation>无法设置 %1 的权限和时间：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2: %3</source>
        <translation>无法将 %1 复制到 %2：%3</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>无法创建文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder</source>
        <translation>%1 已存在且不是文件夹</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>无法读取文件夹 %1：%2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::FileSystemModel</name>
    <message>
        <source>Type: %1</source>
        <translation>类型：%1</translation>
    </message>
    <message>
        <source>
Created: %1</source>
        <translation>
创建时间：%1</translation>
    </message>
    <message>
        <source>
Last Modified: %1</source>
        <translation>
修改时间：%1</translation>
    </message>
    <message>
        <source>
Last Read: %1</source>
        <translation>
访问时间：%1</translation>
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
所有者：%1</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::LoginDialog</name>
    <message>
        <source>ON</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::MainWindow</name>
    <message>
        <source>Failed to restore main window settings</source>
        <translation>无法恢复主窗口设置</translation>
    </message>
    <message>
        <source>The Vaultora application was not closed properly last time.
This can happen when you unplug the device without first closing the application.
Please close the application before unplugging your device, otherwise you risk data loss or corruption.</source>
        <translation>上次未正确关闭 Vaultora 应用程序。
如果在未关闭应用程序的情况下拔出设备，就会出现这种情况。
请在拔出设备之前关闭应用程序，否则可能导致数据丢失或损坏。</translation>
    </message>
    <message>
        <source>Failed to save main window settings</source>
        <translation>无法保存主窗口设置</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>关于 %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>关于 Qt</translation>
    </message>
    <message>
        <source>Failed to open URL %1 in default web browser</source>
        <translation>无法在默认 Web 浏览器中打开 URL %1</translation>
    </message>
    <message>
        <source>Destination %1 is not a directory</source>
        <translation>目标 %1 不是文件夹</translation>
    </message>
    <message>
        <source>Destination %1 does not exist</source>
        <translation>目标 %1 不存在</translation>
    </message>
    <message>
        <source>Move %1 item(s) to %2</source>
        <translation>将 %1 个项目移动到 %2</translation>
    </message>
    <message>
        <source>Copy %1 item(s) to %2</source>
        <translation>将 %1 个项目复制到 %2</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination
%2
is the same as the source
%3</source>
        <translation>跳过 %1。
目标位置
%2
与源位置相同：
%3</translation>
    </message>
    <message>
        <source>Skipping %1.
The destination folder %2 is a subfolder of the source folder %3</source>
        <translation>跳过 %1。
目标文件夹 %2 是源文件夹 %3 的子文件夹</translation>
    </message>
    <message>
        <source>Paste %1 item(s) to %2</source>
        <translation>将 %1 个项目粘贴到 %2</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::QtCopyDialog</name>
    <message>
        <source>Moving Files</source>
        <translation>正在移动文件</translation>
    </message>
    <message>
        <source>Copying Files</source>
        <translation>正在复制文件</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>正在移动</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>正在复制</translation>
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
        <translation>关闭</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it with %2?</source>
        <translation>%1 已存在。
是否要用 %2 替换它？</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆盖(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>跳过(&amp;S)</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>全部覆盖(&amp;A)</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>全部跳过(&amp;K)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>重试(&amp;R)</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::RecoverDataDialog</name>
    <message>
        <source>Choose destination directory</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Failed to recover data</source>
        <translation>无法恢复数据</translation>
    </message>
    <message>
        <source>Your data was recovered to %1</source>
        <translation>您的数据已恢复到 %1</translation>
    </message>
    <message>
        <source>The list of the stored items cannot be read:
%1</source>
        <translation>无法读取存储项目的列表：
%1</translation>
    </message>
    <message>
        <source>%1 of %2 items were recovered to %3.</source>
        <translation>已将 %2 个项目中的 %1 个恢复到 %3。</translation>
    </message>
    <message>
        <source>%1 of them came out without the items named below.</source>
        <translation>其中 %1 个在恢复时缺少下列项目。</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::SettingsDialog</name>
    <message>
        <source>Confirmation</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>The settings could not be saved in
%1</source>
        <translation>无法将设置保存到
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
        <translation>开启</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>vora::vaultora::VfsView</name>
    <message>
        <source>Can not create directory</source>
        <translation>无法创建文件夹</translation>
    </message>
    <message>
        <source>Failed to create directory
%1
in
%2</source>
        <translation>无法创建文件夹
%1
所在位置：
%2</translation>
    </message>
    <message>
        <source>Failed to rename
%1
to
%2</source>
        <translation>重命名失败
%1
改为
%2</translation>
    </message>
</context>
</TS>
