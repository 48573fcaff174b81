<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>AddressCalculator</name>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Калькулятор адреса</source>
        <translation>Address calculator</translation>
    </message>
    <message>
        <source>Номер ПУ</source>
        <translation>Meter number</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>CalculationDateTimeWgt</name>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Конец месяца</source>
        <translation>End of month</translation>
    </message>
    <message>
        <source>Указанный день и час</source>
        <translation>Given day and hour</translation>
    </message>
    <message>
        <source>День:</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>Час:</source>
        <translation>Hour:</translation>
    </message>
    <message>
        <source>Расчетный день и час</source>
        <translation>Billing day and hour</translation>
    </message>
</context>
<context>
    <name>Dialog_change_high_pass</name>
    <message>
        <source>Смена пароля высокого уровня безопасности</source>
        <translation>High security level password change</translation>
    </message>
    <message>
        <source>Введите новый пароль Высокого уровня безопасности:</source>
        <translation>Enter the new High security level password:</translation>
    </message>
    <message>
        <source>Введите новый пароль Высокого уровня безопасности ещё раз:</source>
        <translation>Enter the new High security level password again:</translation>
    </message>
    <message>
        <source>Для подтверждения введите текущий пароль Высокого уровня безопасности:</source>
        <translation>To confirm, enter the current High security level password:</translation>
    </message>
</context>
<context>
    <name>Dialog_change_low_pass</name>
    <message>
        <source>Смена пароля низкого уровня безопасности</source>
        <translation>Low security level password change</translation>
    </message>
    <message>
        <source>Введите новый пароль Низкого уровня безопасности:</source>
        <translation>Enter the new Low security level password:</translation>
    </message>
    <message>
        <source>Введите новый пароль Низкого уровня безопасности ещё раз:</source>
        <translation>Enter the new Low security level password again:</translation>
    </message>
    <message>
        <source>Для подтверждения введите пароль Высокого уровня безопасности:</source>
        <translation>To confirm, enter the High security level password:</translation>
    </message>
</context>
<context>
    <name>Dialog_disconnect</name>
    <message>
        <source>Нет связи. В зависимости от вида подключения проверьте все параметры</source>
        <translation>No connection. Depending on the kind of connection, check all the parameters</translation>
    </message>
    <message>
        <source> подключения к счётчику (соединительный кабель, оптоголовку, настройки и т.п.)</source>
        <translation> of the connection to the meter (cable, optical head, settings and so on)</translation>
    </message>
    <message>
        <source> и нажмитe кнопку Cоединение!</source>
        <translation> and press the Connect button!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Нет связи</source>
        <translation>No connection</translation>
    </message>
</context>
<context>
    <name>Dialog_error_length_pass</name>
    <message>
        <source>Парль не должен быть пустым и должен быть не более 16 символов.</source>
        <translation>The password must not be empty and must have at most 16 characters.</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>Dialog_error_pass</name>
    <message>
        <source>Внимание! Некорректный пароль!</source>
        <translation>Attention! Wrong password!</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>Dialog_error_service_pass</name>
    <message>
        <source>Внимание! Некорректный сервисный пароль!</source>
        <translation>Attention! Wrong service password!</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>Dialog_error_sn</name>
    <message>
        <source>ВНИМАНИЕ! Серийный номер счётчика</source>
        <translation>ATTENTION! The meter&apos;s serial number</translation>
    </message>
    <message>
        <source>не соответствует номеру при инициализации</source>
        <translation>does not match the number read at initialisation</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>DifferentialCurrentParamsWgt</name>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Дифференциальный ток</source>
        <translation>Differential current</translation>
    </message>
    <message>
        <source>Дифференциальный ток, текущее значение (мА)</source>
        <translation>Differential current, present value (mA)</translation>
    </message>
    <message>
        <source>Дифференциальный ток, % от величины наибольшего тока. Текущее значение (%)</source>
        <translation>Differential current, % of the maximum current. Present value (%)</translation>
    </message>
    <message>
        <source>Дифференциальный ток, % от величины наибольшего тока. Пороговое значение (%)</source>
        <translation>Differential current, % of the maximum current. Threshold (%)</translation>
    </message>
    <message>
        <source>Дифференциальный ток, % от величины наибольшего тока. Пороговое значение по времени (сек)</source>
        <translation>Differential current, % of the maximum current. Time threshold (s)</translation>
    </message>
</context>
<context>
    <name>ElectricityQualityIndicatorsWidget</name>
    <message>
        <source>Согласованное напряжение (В)</source>
        <translation>Declared voltage (V)</translation>
    </message>
    <message>
        <source>Пороговое напряжение для фиксации перерыва питания (В)</source>
        <translation>Voltage threshold for a power interruption (V)</translation>
    </message>
    <message>
        <source>Порог для фиксации перенапряжения (В)</source>
        <translation>Overvoltage threshold (V)</translation>
    </message>
    <message>
        <source>Порог для фиксации провала напряжения (В)</source>
        <translation>Voltage dip threshold (V)</translation>
    </message>
    <message>
        <source>Порог для фиксации превышения тангенса нагрузки</source>
        <translation>Load tangent excess threshold</translation>
    </message>
    <message>
        <source>Порог для фиксации коэффициента несимметрии напряжений (%)</source>
        <translation>Voltage unbalance factor threshold (%)</translation>
    </message>
    <message>
        <source>Суммарное время отклонения напряжения за расчётный период (сек)</source>
        <translation>Total voltage deviation time in the billing period (s)</translation>
    </message>
    <message>
        <source>Количество перенапряжений за расчётный период</source>
        <translation>Number of overvoltages in the billing period</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Показатели качества электроэнергии</source>
        <translation>Power quality indicators</translation>
    </message>
</context>
<context>
    <name>InterventionCounterWgt</name>
    <message>
        <source>%1 мин, %2 сек</source>
        <translation>%1 min, %2 s</translation>
    </message>
    <message>
        <source>%1 дн, %2 ч</source>
        <translation>%1 d, %2 h</translation>
    </message>
    <message>
        <source>%1 сек</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 ч, %2 мин</source>
        <translation>%1 h, %2 min</translation>
    </message>
    <message>
        <source>Вскрытие крышки клеммника</source>
        <translation>Terminal cover opening</translation>
    </message>
    <message>
        <source>Вскрытие корпуса</source>
        <translation>Case opening</translation>
    </message>
    <message>
        <source>Воздействие магнитного поля</source>
        <translation>Magnetic field</translation>
    </message>
    <message>
        <source>Воздействие радиочастотного поля</source>
        <translation>Radio frequency field</translation>
    </message>
    <message>
        <source>Количество событий</source>
        <translation>Number of events</translation>
    </message>
    <message>
        <source>Длительность последнего события</source>
        <translation>Duration of the last event</translation>
    </message>
    <message>
        <source>Суммарная длительность событий</source>
        <translation>Total duration of events</translation>
    </message>
    <message>
        <source>Время последнего события</source>
        <translation>Time of the last event</translation>
    </message>
    <message>
        <source>Количество срабатываний датчика радиочастотного поля</source>
        <translation>Radio frequency field sensor triggers</translation>
    </message>
    <message>
        <source>Длительность последнего воздействия радиочастотного поля</source>
        <translation>Duration of the last radio frequency field</translation>
    </message>
    <message>
        <source>Суммарная длительность воздействия радиочастотного поля</source>
        <translation>Total duration of radio frequency field</translation>
    </message>
    <message>
        <source>Время последнего воздействия радиочастотного поля</source>
        <translation>Time of the last radio frequency field</translation>
    </message>
    <message>
        <source>Счетчики вмешательств</source>
        <translation>Tamper counters</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>ListSendDataTavro4Grb</name>
    <message>
        <source>Перечень отправляемых параметров в настроенный интервал профиля нагрузки</source>
        <translation>Values sent in the set load profile interval</translation>
    </message>
    <message>
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message>
        <source>A-</source>
        <translation>A-</translation>
    </message>
    <message>
        <source>R+</source>
        <translation>R+</translation>
    </message>
    <message>
        <source>R-</source>
        <translation>R-</translation>
    </message>
    <message>
        <source>Pmax</source>
        <translation>Pmax</translation>
    </message>
    <message>
        <source>Отправлять только действующий тариф</source>
        <translation>Send the current tariff only</translation>
    </message>
    <message>
        <source>Отправлять только не нулевые значения</source>
        <translation>Send non-zero values only</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
</context>
<context>
    <name>Login_Dialog</name>
    <message>
        <source>Снимите флажок автоматического входа или смените пароль.</source>
        <translation>Untick automatic login or change the password.</translation>
    </message>
    <message>
        <source>Авторизация</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Сервер Lumo</source>
        <translation>Lumo server</translation>
    </message>
    <message>
        <source>Облако Орвенн</source>
        <translation>Orvenn cloud</translation>
    </message>
    <message>
        <source>Логин</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Использовать https</source>
        <translation>Use https</translation>
    </message>
    <message>
        <source>Авторизоваться</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>Авторизовываться автоматически</source>
        <translation>Log in automatically</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Поля логина и пароля не могут быть пустыми</source>
        <translation>The login and password fields cannot be empty</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Обновление не выполнено: %1.</source>
        <translation>The update was not installed: %1.</translation>
    </message>
    <message>
        <source>Обновление установлено, но программу не удалось перезапустить: %1. Запустите её вручную.</source>
        <translation>The update is installed, but the program could not be restarted: %1. Start it by hand.</translation>
    </message>
    <message>
        <source>Конфигуратор ТАЛМИР</source>
        <translation>TALMIR Configurator</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Для продолжения работы необходимо выполнить опрос конфигурации ПУ. Для данного типа соединения это может потребовать больше времени.</source>
        <translation>To continue, the meter&apos;s configuration must be read. For this kind of connection it may take longer.</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>CTRL+X</source>
        <translation>CTRL+X</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Подключить/отключить устройство (CTRL+O)</source>
        <translation>Connect/disconnect the device (CTRL+O)</translation>
    </message>
    <message>
        <source>CTRL+O</source>
        <translation>CTRL+O</translation>
    </message>
    <message>
        <source>Проверить обновления</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Остановить чтение счетчика (CTRL+D)</source>
        <translation>Stop reading the meter (CTRL+D)</translation>
    </message>
    <message>
        <source>CTRL+D</source>
        <translation>CTRL+D</translation>
    </message>
    <message>
        <source>Считать данные со счетчика (CTRL+R)</source>
        <translation>Read data from the meter (CTRL+R)</translation>
    </message>
    <message>
        <source>CTRL+R</source>
        <translation>CTRL+R</translation>
    </message>
    <message>
        <source>Авторизоваться на сервере (CTRL+W)</source>
        <translation>Log in to the server (CTRL+W)</translation>
    </message>
    <message>
        <source>CTRL+W</source>
        <translation>CTRL+W</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Пользователь не авторизован</source>
        <translation>User not logged in</translation>
    </message>
    <message>
        <source>Отключено</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Дисплей</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Модем ЗУЛ-1</source>
        <translation>ZUL-1 modem</translation>
    </message>
    <message>
        <source>Обновление прошивки ЗУЛ-1</source>
        <translation>ZUL-1 firmware update</translation>
    </message>
    <message>
        <source>Обновление </source>
        <translation>Update of </translation>
    </message>
    <message>
        <source>Мгновенные показания 3ф</source>
        <translation>Instantaneous values 3ph</translation>
    </message>
    <message>
        <source>Мгновенные показания 1ф</source>
        <translation>Instantaneous values 1ph</translation>
    </message>
    <message>
        <source>Тарифное расписание</source>
        <translation>Tariff schedule</translation>
    </message>
    <message>
        <source>Профили</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Журналы событий</source>
        <translation>Event journals</translation>
    </message>
    <message>
        <source>Обновление ПО счетчика</source>
        <translation>Meter firmware update</translation>
    </message>
    <message>
        <source>Авторизация...</source>
        <translation>Authorising...</translation>
    </message>
    <message>
        <source>Для данного типа соединения считывание данных во вкладке происходит по кнопке </source>
        <translation>For this kind of connection a tab is read with the button </translation>
    </message>
    <message>
        <source>Считать данные со счетчика</source>
        <translation>Read data from the meter</translation>
    </message>
    <message>
        <source>Считывание...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Проверка серийного номера...</source>
        <translation>Checking the serial number...</translation>
    </message>
    <message>
        <source>Готов</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Конфигуратор ТАЛМИР (SN </source>
        <translation>TALMIR Configurator (SN </translation>
    </message>
    <message>
        <source>Ошибка авторизации</source>
        <translation>Login error</translation>
    </message>
    <message>
        <source>Неверный пароль и/или логин</source>
        <translation>Wrong password and/or login</translation>
    </message>
    <message>
        <source>Сервер авторизации недоступен</source>
        <translation>The login server is not available</translation>
    </message>
    <message>
        <source>Ответ сервера не содержит JWT токен</source>
        <translation>The server's answer holds no JWT token</translation>
    </message>
    <message>
        <source>Неизвестная ошибка. Код: </source>
        <translation>Unknown error. Code: </translation>
    </message>
    <message>
        <source>Ошибка SSL: %1. Код: %2</source>
        <translation>SSL error: %1. Code: %2</translation>
    </message>
    <message>
        <source>Пользователь</source>
        <translation>User</translation>
    </message>
    <message>
        <source>авторизован</source>
        <translation>logged in</translation>
    </message>
    <message>
        <source>Обновление</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Идёт проверка обновлений</source>
        <translation>Checking for updates</translation>
    </message>
    <message>
        <source>Идёт загрузка обновлений</source>
        <translation>Downloading updates</translation>
    </message>
    <message>
        <source>Ошибка обновления</source>
        <translation>Update error</translation>
    </message>
    <message>
        <source>Невозможно выполнить обновление</source>
        <translation>The update cannot be done</translation>
    </message>
    <message>
        <source>Пользователь не авторизован. Авторизируйтесь для возможности обновления</source>
        <translation>No user is logged in. Log in to update</translation>
    </message>
    <message>
        <source>Обновление выполнено.&#xa;Приложение будет перезапущено.</source>
        <translation>The update is done.&#xa;The program will restart.</translation>
    </message>
</context>
<context>
    <name>MeterRebooterWgt</name>
    <message>
        <source>Перезагрузить ПУ</source>
        <translation>Restart the meter</translation>
    </message>
    <message>
        <source>Перезагрузка ПУ</source>
        <translation>Meter restart</translation>
    </message>
    <message>
        <source>Будет осуществлена перезагрузка ПУ.
Перезапуск счетчика займет около 15 секунд.
Вы уверены?</source>
        <translation>The meter will be restarted.
The restart takes about 15 seconds.
Are you sure?</translation>
    </message>
</context>
<context>
    <name>PassportDataWgt</name>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Токи</source>
        <translation>Currents</translation>
    </message>
    <message>
        <source>Номинальный ток (А)</source>
        <translation>Rated current (A)</translation>
    </message>
    <message>
        <source>Максимальный ток (А)</source>
        <translation>Maximum current (A)</translation>
    </message>
    <message>
        <source>Паспортные данные</source>
        <translation>Passport data</translation>
    </message>
    <message>
        <source>Коэффициенты трансформации</source>
        <translation>Transformation ratios</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по току</source>
        <translation>Current transformation ratio</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по напряжению</source>
        <translation>Voltage transformation ratio</translation>
    </message>
</context>
<context>
    <name>PeriodSendProfileGrb</name>
    <message>
        <source>Период отправки профиля мгновенных значений, сек</source>
        <translation>Instantaneous values profile send period, s</translation>
    </message>
</context>
<context>
    <name>PowerProfileSettingsWgt</name>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Интервал профиля нагрузки, мин</source>
        <translation>Load profile interval, min</translation>
    </message>
    <message>
        <source>Настройка профиля нагрузки</source>
        <translation>Load profile settings</translation>
    </message>
</context>
<context>
    <name>PushSettingsWgt</name>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Послать Push1</source>
        <translation>Send Push1</translation>
    </message>
    <message>
        <source>Настройки Push-уведомлений</source>
        <translation>Push notification settings</translation>
    </message>
    <message>
        <source>IP-адрес сервера</source>
        <translation>Server IP address</translation>
    </message>
    <message>
        <source>Порт сервера</source>
        <translation>Server port</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Настройки импульсных выходов</source>
        <translation>Pulse output settings</translation>
    </message>
    <message>
        <source>Настройки Lumo</source>
        <translation>Lumo settings</translation>
    </message>
    <message>
        <source>Смена пароля</source>
        <translation>Password change</translation>
    </message>
    <message>
        <source>Поправка точности хода часов</source>
        <translation>Clock accuracy correction</translation>
    </message>
    <message>
        <source>Установка даты и времени</source>
        <translation>Date and time setting</translation>
    </message>
    <message>
        <source>Управление нагрузкой</source>
        <translation>Load control</translation>
    </message>
    <message>
        <source>Установка данных дисплея</source>
        <translation>Display data setting</translation>
    </message>
    <message>
        <source>Настройки модуля/модема связи</source>
        <translation>Communication module/modem settings</translation>
    </message>
    <message>
        <source>Настройка профиля нагрузки</source>
        <translation>Load profile settings</translation>
    </message>
    <message>
        <source>Настройка отправки событий</source>
        <translation>Event sending settings</translation>
    </message>
    <message>
        <source>Расчетный день и час</source>
        <translation>Billing day and hour</translation>
    </message>
    <message>
        <source>Перезагрузка ПУ</source>
        <translation>Meter restart</translation>
    </message>
    <message>
        <source>Параметры СПОДЭС</source>
        <translation>SPODES parameters</translation>
    </message>
    <message>
        <source>Паспортные данные</source>
        <translation>Passport data</translation>
    </message>
    <message>
        <source>Дифференциальный ток</source>
        <translation>Differential current</translation>
    </message>
    <message>
        <source>Счетчики вмешательств</source>
        <translation>Tamper counters</translation>
    </message>
    <message>
        <source>Показатели качества электроэнергии</source>
        <translation>Power quality indicators</translation>
    </message>
    <message>
        <source>Настройки МЭК 104</source>
        <translation>IEC 104 settings</translation>
    </message>
    <message>
        <source>Настройки Push-уведомлений</source>
        <translation>Push notification settings</translation>
    </message>
    <message>
        <source>Настройки шифрования</source>
        <translation>Encryption settings</translation>
    </message>
</context>
<context>
    <name>SPODES_Params_Settings</name>
    <message>
        <source>Автоматически</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Максимум 32400 сек (9 часов).</source>
        <translation>Maximum 32400 s (9 hours).</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Количество неверных попыток ввода пароля:</source>
        <translation>Number of wrong password attempts:</translation>
    </message>
    <message>
        <source>Длительность блокировки (сек):</source>
        <translation>Lockout duration (s):</translation>
    </message>
    <message>
        <source>Задержка ответного пакета:</source>
        <translation>Reply packet delay:</translation>
    </message>
    <message>
        <source>Параметры СПОДЭС</source>
        <translation>SPODES parameters</translation>
    </message>
    <message>
        <source>Адрес RS-485 СПОДЭС</source>
        <translation>SPODES RS-485 address</translation>
    </message>
    <message>
        <source>Скорость RS-485</source>
        <translation>RS-485 speed</translation>
    </message>
</context>
<context>
    <name>SecuritySetupSettingsWgt</name>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Настройка шифрования</source>
        <translation>Encryption settings</translation>
    </message>
    <message>
        <source>Название сервера</source>
        <translation>Server name</translation>
    </message>
    <message>
        <source>Block Cipher Key</source>
        <translation>Block Cipher Key</translation>
    </message>
    <message>
        <source>Authenticate Key</source>
        <translation>Authenticate Key</translation>
    </message>
    <message>
        <source>KEK</source>
        <translation>KEK</translation>
    </message>
    <message>
        <source>KEK для записи ключей в ПУ</source>
        <translation>KEK for writing keys to the meter</translation>
    </message>
    <message>
        <source>Строка в KEK не соответствует строке байт.</source>
        <translation>The KEK text is not a byte string.</translation>
    </message>
    <message>
        <source>Строка в Authenticate Key не соответствует строке байт.</source>
        <translation>The Authenticate Key text is not a byte string.</translation>
    </message>
    <message>
        <source>Строка в Block Cipher Key не соответствует строке байт.</source>
        <translation>The Block Cipher Key text is not a byte string.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>KEK для шифрования</source>
        <translation>KEK for encryption</translation>
    </message>
</context>
<context>
    <name>SendEventsFilterWgt</name>
    <message>
        <source>Настройка отправки событий</source>
        <translation>Event sending settings</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
</context>
<context>
    <name>SettingsWgt</name>
    <message>
        <source>Логин содержит символ «%1», который нельзя сохранить. Сохранённое значение не изменено.</source>
        <translation>The login holds the character “%1”, which cannot be stored. The stored value is unchanged.</translation>
    </message>
    <message>
        <source>Пароль не удалось зашифровать. Сохранённое значение не изменено.</source>
        <translation>The password could not be encrypted. The stored value is unchanged.</translation>
    </message>
    <message>
        <source>Пароль содержит символ «%1», который нельзя сохранить. Сохранённое значение не изменено.</source>
        <translation>The password holds the character “%1”, which cannot be stored. The stored value is unchanged.</translation>
    </message>
    <message>
        <source>Показывать окно авторизации при запуске</source>
        <translation>Show the login window at start</translation>
    </message>
    <message>
        <source>Автоматически проверять и обновлять ПО при логине пользователя</source>
        <translation>Check for and install program updates at login</translation>
    </message>
    <message>
        <source>Предлагать обновление прошивки при ее наличии</source>
        <translation>Offer a firmware update when there is one</translation>
    </message>
    <message>
        <source>Сохранять пароли для подключения к счетчику</source>
        <translation>Save the meter connection passwords</translation>
    </message>
    <message>
        <source>Оптимизация обмена</source>
        <translation>Exchange optimisation</translation>
    </message>
    <message>
        <source>Сохранять лог обмена в файл</source>
        <translation>Save the exchange log to a file</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Количество попыток подключения</source>
        <translation>Connection attempts</translation>
    </message>
    <message>
        <source>Авторизация</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Обновление ПО</source>
        <translation>Software update</translation>
    </message>
    <message>
        <source>Подключение к счетчику</source>
        <translation>Connection to the meter</translation>
    </message>
    <message>
        <source>Групповой сбор данных со счетчиков</source>
        <translation>Group reading of meters</translation>
    </message>
    <message>
        <source>Логи</source>
        <translation>Logs</translation>
    </message>
</context>
<context>
    <name>Widget_Change_Passwords</name>
    <message>
        <source>Низкий уровень доступа</source>
        <translation>Low access level</translation>
    </message>
    <message>
        <source>Высокий уровень доступа</source>
        <translation>High access level</translation>
    </message>
    <message>
        <source>Смена пароля</source>
        <translation>Password change</translation>
    </message>
</context>
<context>
    <name>Widget_Setting_Meter_DateTime</name>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Записать системную дату и время</source>
        <translation>Write the system date and time</translation>
    </message>
    <message>
        <source>Разрешить перевод на летнее время</source>
        <translation>Allow summer time change</translation>
    </message>
    <message>
        <source>Часовой пояс</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>Установка даты и времени</source>
        <translation>Date and time setting</translation>
    </message>
</context>
<context>
    <name>Widget_Settings_Pulse_Outputs</name>
    <message>
        <source>Активная</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Реактивная</source>
        <translation>Reactive</translation>
    </message>
    <message>
        <source>Часы</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Светодиод</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Оптопара</source>
        <translation>Optocoupler</translation>
    </message>
    <message>
        <source>Настройки импульсных выходов</source>
        <translation>Pulse output settings</translation>
    </message>
    <message>
        <source>Дискр. выход №2</source>
        <translation>Discrete output No. 2</translation>
    </message>
</context>
<context>
    <name>Widget_Settings_Pulse_Outputs69</name>
    <message>
        <source>Активная</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Реактивная</source>
        <translation>Reactive</translation>
    </message>
    <message>
        <source>Импульс 1 сек</source>
        <translation>1 s pulse</translation>
    </message>
    <message>
        <source>Инв</source>
        <translation>Inv</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Выход 1 (светодиод, оптопара)</source>
        <translation>Output 1 (LED, optocoupler)</translation>
    </message>
    <message>
        <source>Выход 2 (светодиод)</source>
        <translation>Output 2 (LED)</translation>
    </message>
    <message>
        <source>Частота импульсов</source>
        <translation>Pulse frequency</translation>
    </message>
    <message>
        <source>Настройки импульсных выходов</source>
        <translation>Pulse output settings</translation>
    </message>
</context>
<context>
    <name>Widget_Time_Correction</name>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Поправка точности хода часов, мсек/сут</source>
        <translation>Clock accuracy correction, ms/day</translation>
    </message>
</context>
<context>
    <name>widget_about</name>
    <message>
        <source>Версия: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Конфигуратор ТАЛМИР</source>
        <translation>TALMIR Configurator</translation>
    </message>
    <message>
        <source>Разработчик: ООО </source>
        <translation>Developer: </translation>
    </message>
    <message>
        <source>Сайт: </source>
        <translation>Web site: </translation>
    </message>
    <message>
        <source>Поддержка: </source>
        <translation>Support: </translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>widget_info</name>
    <message>
        <source>Общая информация об устройстве:</source>
        <translation>General device information:</translation>
    </message>
    <message>
        <source>Версия СПОДЭС</source>
        <translation>SPODES version</translation>
    </message>
    <message>
        <source>0.0.96.1.6.255</source>
        <translation>0.0.96.1.6.255</translation>
    </message>
    <message>
        <source>Идентификатор устройства Lumo:</source>
        <translation>Lumo device identifier:</translation>
    </message>
    <message>
        <source>Серийный номер счетчика</source>
        <translation>Meter serial number</translation>
    </message>
    <message>
        <source>0.0.96.1.0.255</source>
        <translation>0.0.96.1.0.255</translation>
    </message>
    <message>
        <source>Частотный диапазон:</source>
        <translation>Frequency range:</translation>
    </message>
    <message>
        <source>Код типа конструктива счетчика</source>
        <translation>Meter design type code</translation>
    </message>
    <message>
        <source>0.0.96.1.1.255</source>
        <translation>0.0.96.1.1.255</translation>
    </message>
    <message>
        <source>Статистика отправленных пакетов:</source>
        <translation>Packets sent:</translation>
    </message>
    <message>
        <source>Идентификационное наименование ПО</source>
        <translation>Software identification name</translation>
    </message>
    <message>
        <source>     - всего:</source>
        <translation>     - total:</translation>
    </message>
    <message>
        <source>Номер версии ПО (идентификационный номер)</source>
        <translation>Software version number (identification number)</translation>
    </message>
    <message>
        <source>0.0.96.1.3.255</source>
        <translation>0.0.96.1.3.255</translation>
    </message>
    <message>
        <source>     - доставлено:</source>
        <translation>     - delivered:</translation>
    </message>
    <message>
        <source>Версия метрологически не значимой части ВПО</source>
        <translation>Version of the non-metrological firmware part</translation>
    </message>
    <message>
        <source>0.0.96.1.8.255</source>
        <translation>0.0.96.1.8.255</translation>
    </message>
    <message>
        <source>     - не доставлено:</source>
        <translation>     - not delivered:</translation>
    </message>
    <message>
        <source>Идентификатор метрологически значимой части ВПО</source>
        <translation>Identifier of the metrological firmware part</translation>
    </message>
    <message>
        <source>0.0.96.1.2.255</source>
        <translation>0.0.96.1.2.255</translation>
    </message>
    <message>
        <source>Статистика полученных пакетов</source>
        <translation>Packets received</translation>
    </message>
    <message>
        <source>Контрольная сумма не метрологического ПО</source>
        <translation>Checksum of the non-metrological software</translation>
    </message>
    <message>
        <source>0.0.96.1.128.255</source>
        <translation>0.0.96.1.128.255</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по току</source>
        <translation>Current transformer ratio</translation>
    </message>
    <message>
        <source>1.0.0.4.2.255</source>
        <translation>1.0.0.4.2.255</translation>
    </message>
    <message>
        <source>Уровни радиосигнала:</source>
        <translation>Radio signal levels:</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по напряжению</source>
        <translation>Voltage transformer ratio</translation>
    </message>
    <message>
        <source>1.0.0.4.3.255</source>
        <translation>1.0.0.4.3.255</translation>
    </message>
    <message>
        <source>     - средний SNR передачи:</source>
        <translation>     - average transmit SNR:</translation>
    </message>
    <message>
        <source>Дата выпуска счетчика</source>
        <translation>Date of manufacture</translation>
    </message>
    <message>
        <source>0.0.96.1.4.255</source>
        <translation>0.0.96.1.4.255</translation>
    </message>
    <message>
        <source>     - средний SNR приема</source>
        <translation>     - average receive SNR</translation>
    </message>
    <message>
        <source>Системное время:</source>
        <translation>System time:</translation>
    </message>
    <message>
        <source>0.0.1.0.0.255</source>
        <translation>0.0.1.0.0.255</translation>
    </message>
    <message>
        <source>     - дата</source>
        <translation>     - date</translation>
    </message>
    <message>
        <source>     - время</source>
        <translation>     - time</translation>
    </message>
    <message>
        <source>     - gmt+, мин</source>
        <translation>     - gmt+, min</translation>
    </message>
    <message>
        <source>Активная мощность, Вт:</source>
        <translation>Active power, W:</translation>
    </message>
    <message>
        <source>1.0.1.7.0.255</source>
        <translation>1.0.1.7.0.255</translation>
    </message>
    <message>
        <source>Активная энергия общая, кВт.ч</source>
        <translation>Active energy total, kWh</translation>
    </message>
    <message>
        <source>1.0.1.8.0.255</source>
        <translation>1.0.1.8.0.255</translation>
    </message>
    <message>
        <source>Активная энергия Т1, кВт.ч</source>
        <translation>Active energy T1, kWh</translation>
    </message>
    <message>
        <source>1.0.1.8.1.255</source>
        <translation>1.0.1.8.1.255</translation>
    </message>
    <message>
        <source>Активная энергия Т2, кВт.ч</source>
        <translation>Active energy T2, kWh</translation>
    </message>
    <message>
        <source>1.0.1.8.2.255</source>
        <translation>1.0.1.8.2.255</translation>
    </message>
    <message>
        <source>Активная энергия Т3, кВт.ч</source>
        <translation>Active energy T3, kWh</translation>
    </message>
    <message>
        <source>1.0.1.8.3.255</source>
        <translation>1.0.1.8.3.255</translation>
    </message>
    <message>
        <source>Активная энергия Т4, кВт.ч</source>
        <translation>Active energy T4, kWh</translation>
    </message>
    <message>
        <source>1.0.1.8.4.255</source>
        <translation>1.0.1.8.4.255</translation>
    </message>
    <message>
        <source>Ток, А</source>
        <translation>Current, A</translation>
    </message>
    <message>
        <source>1.0.11.7.0.255</source>
        <translation>1.0.11.7.0.255</translation>
    </message>
    <message>
        <source>Реактивная энергия (импорт), кВАр.ч</source>
        <translation>Reactive energy (import), kvarh</translation>
    </message>
    <message>
        <source>1.0.3.8.0.255</source>
        <translation>1.0.3.8.0.255</translation>
    </message>
    <message>
        <source>Реактивная энергия (экспорт), кВАр.ч</source>
        <translation>Reactive energy (export), kvarh</translation>
    </message>
    <message>
        <source>1.0.4.8.0.255</source>
        <translation>1.0.4.8.0.255</translation>
    </message>
    <message>
        <source>Интервал профиля нагрузки, мин</source>
        <translation>Load profile interval, min</translation>
    </message>
    <message>
        <source>1.0.0.8.4.255</source>
        <translation>1.0.0.8.4.255</translation>
    </message>
    <message>
        <source>Наименование производителя</source>
        <translation>Manufacturer name</translation>
    </message>
</context>
<context>
    <name>widget_meter_settings</name>
    <message>
        <source>Код ошибки: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>Ошибка запроса к ПУ</source>
        <translation>Meter request error</translation>
    </message>
</context>
<context>
    <name>update_http</name>
    <message>
        <source>обновление уже выполняется</source>
        <translation>an update is already running</translation>
    </message>
    <message>
        <source>не удалось создать папку %1</source>
        <translation>the folder %1 could not be made</translation>
    </message>
    <message>
        <source>файл %1 не загружен</source>
        <translation>the file %1 was not downloaded</translation>
    </message>
    <message>
        <source>файл %1 не совпадает с контрольной суммой сервера</source>
        <translation>the file %1 does not match the server’s checksum</translation>
    </message>
    <message>
        <source>файл %1 не сохранён: %2</source>
        <translation>the file %1 was not saved: %2</translation>
    </message>
    <message>
        <source>файл %1 не удалось заменить</source>
        <translation>the file %1 could not be replaced</translation>
    </message>
</context>
</TS>
