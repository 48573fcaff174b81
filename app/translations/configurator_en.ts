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
    <name>MainWindow</name>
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
</context>
<context>
    <name>SettingsWgt</name>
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
</TS>
