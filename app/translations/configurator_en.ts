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
    <name>AmqpLink</name>
    <message>
        <source>адрес сервера не найден</source>
        <translation>server address not found</translation>
    </message>
    <message>
        <source>сервер закрыл соединение</source>
        <translation>the server closed the connection</translation>
    </message>
    <message>
        <source>сервер не ответил вовремя</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>ошибка сети</source>
        <translation>network error</translation>
    </message>
    <message>
        <source>сертификат сервера выдан на другое имя</source>
        <translation>the server&apos;s certificate is for another name</translation>
    </message>
    <message>
        <source>сертификат сервера не прошёл проверку</source>
        <translation>the server&apos;s certificate failed its check</translation>
    </message>
    <message>
        <source>ошибка защищённого соединения</source>
        <translation>secure connection error</translation>
    </message>
    <message>
        <source>ошибка протокола AMQP, код %1</source>
        <translation>AMQP protocol error, code %1</translation>
    </message>
    <message>
        <source>строка подключения не разобрана</source>
        <translation>the connection string cannot be read</translation>
    </message>
    <message>
        <source>незащищённое подключение amqp:// к %1 запрещено, нужно amqps://</source>
        <translation>plain amqp:// to %1 is refused, use amqps://</translation>
    </message>
    <message>
        <source>не удалось создать сокет</source>
        <translation>no socket could be made</translation>
    </message>
    <message>
        <source>сервер отказал во входе</source>
        <translation>the server refused the login</translation>
    </message>
</context>
<context>
    <name>BackgroundJob</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>BaseExternalWgt</name>
    <message>
        <source>Логин</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Внутренняя</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Внешняя</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Стандартный</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Ускоренный</source>
        <translation>Accelerated</translation>
    </message>
    <message>
        <source>Стандартный - обмен данными с использованием всех возможностей Lumo.</source>
        <translation>Standard - data exchange using all the features of Lumo.</translation>
    </message>
    <message>
        <source>Ускоренный - оптимизированный обмен данными для ускорения опроса по прозрачному каналу,</source>
        <translation>Accelerated - optimised data exchange for faster reading over the transparent channel,</translation>
    </message>
    <message>
        <source>часть функций Lumo отключена, синхронизация времени не выполняется.</source>
        <translation>some Lumo features are off, the time is not synchronised.</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>NB-IoT</source>
        <translation>NB-IoT</translation>
    </message>
    <message>
        <source>Параметры ретрансляции Lumo</source>
        <translation>Lumo relay parameters</translation>
    </message>
    <message>
        <source>Скорость приема</source>
        <translation>Receive speed</translation>
    </message>
    <message>
        <source>Частота приема</source>
        <translation>Receive frequency</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>BaudrateChooserWgt</name>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
</context>
<context>
    <name>BluetoothScannerWidget</name>
    <message>
        <source>Начать поиск</source>
        <translation>Start the search</translation>
    </message>
    <message>
        <source>Остановить поиск</source>
        <translation>Stop the search</translation>
    </message>
    <message>
        <source>Поиск устройств Dornix</source>
        <translation>Dornix device search</translation>
    </message>
    <message>
        <source>Поиск остановлен</source>
        <translation>Search stopped</translation>
    </message>
    <message>
        <source>Идет поиск устройств Dornix...</source>
        <translation>Searching for Dornix devices...</translation>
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
    <name>ColumnHiderAllEventTable</name>
    <message>
        <source>Время ПУ</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Напряжение в момент
формирования события</source>
        <translation>Voltage
at the event</translation>
    </message>
    <message>
        <source>Достигнутый
минимум/максимум</source>
        <translation>Minimum/maximum
reached</translation>
    </message>
    <message>
        <source>События U</source>
        <translation>U events</translation>
    </message>
    <message>
        <source>События I</source>
        <translation>I events</translation>
    </message>
    <message>
        <source>События вкл/выкл ПУ,
реле нагрузки</source>
        <translation>Meter on/off,
load relay events</translation>
    </message>
    <message>
        <source>События программирования
параметров счетчика</source>
        <translation>Meter parameter
programming events</translation>
    </message>
    <message>
        <source>События
внешних
воздействий</source>
        <translation>External
influence
events</translation>
    </message>
    <message>
        <source>Коммуникационные
события</source>
        <translation>Communication
events</translation>
    </message>
    <message>
        <source>События
контроля
доступа</source>
        <translation>Access
control
events</translation>
    </message>
    <message>
        <source>Журнал
самодиагностики</source>
        <translation>Self-diagnostics
journal</translation>
    </message>
    <message>
        <source>Превышение
реактивной
мощности</source>
        <translation>Reactive
power
excess</translation>
    </message>
    <message>
        <source>Параметры
качества
сети</source>
        <translation>Network
quality
parameters</translation>
    </message>
    <message>
        <source>Коррекция времени
Новое время</source>
        <translation>Time correction
New time</translation>
    </message>
    <message>
        <source>Коррекция времени
Старое время</source>
        <translation>Time correction
Old time</translation>
    </message>
    <message>
        <source>Контроль блокиратора
реле нагрузки</source>
        <translation>Load relay
blocker control</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Дата и время
захвата</source>
        <translation>Quality for the period
Capture
date and time</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Суммарное время
отклонения U</source>
        <translation>Quality for the period
Total time
of U deviation</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Количество перенапряжений</source>
        <translation>Quality for the period
Number of overvoltages</translation>
    </message>
</context>
<context>
    <name>ComPortViewerWgt</name>
    <message>
        <source>Обновить COM-порт</source>
        <translation>Refresh the COM port</translation>
    </message>
</context>
<context>
    <name>ConnectionController</name>
    <message>
        <source>Счётчик завершил соединение</source>
        <translation>The meter ended the connection</translation>
    </message>
    <message>
        <source>Счётчик не отвечает</source>
        <translation>The meter does not answer</translation>
    </message>
    <message>
        <source>Тип соединения &quot;%1&quot; пока недоступен.</source>
        <translation>The connection type &quot;%1&quot; is not available yet.</translation>
    </message>
    <message>
        <source>Vavoz4 тип2</source>
        <translation>Vavoz4 type 2</translation>
    </message>
    <message>
        <source>Vavoz4 тип2 группа</source>
        <translation>Vavoz4 type 2 group</translation>
    </message>
    <message>
        <source>Оптический порт</source>
        <translation>Optical port</translation>
    </message>
    <message>
        <source>Прочие</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Vavoz4 тип1</source>
        <translation>Vavoz4 type 1</translation>
    </message>
</context>
<context>
    <name>Constants</name>
    <message>
        <source>868.7 МГц</source>
        <translation>868.7 MHz</translation>
    </message>
    <message>
        <source>868.8 МГц</source>
        <translation>868.8 MHz</translation>
    </message>
    <message>
        <source>868.9 МГц</source>
        <translation>868.9 MHz</translation>
    </message>
    <message>
        <source>863.9 МГц</source>
        <translation>863.9 MHz</translation>
    </message>
    <message>
        <source>864.0 МГц</source>
        <translation>864.0 MHz</translation>
    </message>
    <message>
        <source>864.1 МГц</source>
        <translation>864.1 MHz</translation>
    </message>
    <message>
        <source>MC Lumo</source>
        <translation>MC Lumo</translation>
    </message>
    <message>
        <source>События, связанные с напряжением</source>
        <translation>Voltage events</translation>
    </message>
    <message>
        <source>События, связанные с током</source>
        <translation>Current events</translation>
    </message>
    <message>
        <source>События, связанные с вкл./выкл. счётчика, коммутации реле нагрузки</source>
        <translation>Meter on/off and load relay switching events</translation>
    </message>
    <message>
        <source>События программирования параметров счётчика</source>
        <translation>Meter parameter programming events</translation>
    </message>
    <message>
        <source>События внешних воздействий</source>
        <translation>External influence events</translation>
    </message>
    <message>
        <source>Коммуникационные события</source>
        <translation>Communication events</translation>
    </message>
    <message>
        <source>События контроля доступа</source>
        <translation>Access control events</translation>
    </message>
    <message>
        <source>Журнал самодиагностики</source>
        <translation>Self-diagnostics journal</translation>
    </message>
    <message>
        <source>Превышение реактивной мощности (тангенса сети)</source>
        <translation>Reactive power exceeded (network tangent)</translation>
    </message>
    <message>
        <source>Параметры качества сети</source>
        <translation>Network quality parameters</translation>
    </message>
    <message>
        <source>Журнал коррекции времени</source>
        <translation>Time correction journal</translation>
    </message>
    <message>
        <source>Контроль блокиратора реле нагрузки</source>
        <translation>Load relay blocker control</translation>
    </message>
    <message>
        <source>Параметры качества сети за расчетный период</source>
        <translation>Network quality parameters for the billing period</translation>
    </message>
</context>
<context>
    <name>DeviceConnectorWgt</name>
    <message>
        <source>Ожидание соединения с счётчиком<byte value="xd"/>
(это может занять несколько минут)</source>
        <translation>Waiting for the connection with the meter</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Выберите способ связи:</source>
        <translation>Choose the connection:</translation>
    </message>
    <message>
        <source>Клиент</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Сервер</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Адрес/Номер ПУ</source>
        <translation>Address/meter number</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Сервисный пароль</source>
        <translation>Service password</translation>
    </message>
    <message>
        <source>Без адреса</source>
        <translation>No address</translation>
    </message>
    <message>
        <source>ПУ Талмир</source>
        <translation>Talmir meter</translation>
    </message>
    <message>
        <source>Выносной дисплей ПТ-2/ПТ-3</source>
        <translation>Remote display PT-2/PT-3</translation>
    </message>
    <message>
        <source>Модем ЗУЛ-1</source>
        <translation>Modem ZUL-1</translation>
    </message>
    <message>
        <source>Низкий уровень доступа</source>
        <translation>Low access level</translation>
    </message>
    <message>
        <source>Высокий уровень доступа</source>
        <translation>High access level</translation>
    </message>
    <message>
        <source>Тип устройства</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Установлен неверный тип пароля. Будет установлен вариант пароля низкого уровня.</source>
        <translation>Wrong password type set. The low-level password will be used.</translation>
    </message>
    <message>
        <source>Связь установлена/Отключить соединение</source>
        <translation>Connected/disconnect</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Неправильный IP-адрес.</source>
        <translation>Wrong IP address.</translation>
    </message>
    <message>
        <source>Сервер Lumo</source>
        <translation>Lumo server</translation>
    </message>
    <message>
        <source>Сервер Lumo (требуется авторизация)</source>
        <translation>Lumo server (login needed)</translation>
    </message>
    <message>
        <source>Отключить дисплей</source>
        <translation>Disconnect the display</translation>
    </message>
    <message>
        <source>Отключить роутер</source>
        <translation>Turn off the router</translation>
    </message>
    <message>
        <source>Отключить МС Lumo</source>
        <translation>Turn off the Lumo module</translation>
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
    <name>Dialog_date_spec</name>
    <message>
        <source>Ввод суточного профиля</source>
        <translation>Day profile entry</translation>
    </message>
    <message>
        <source>Введите, пожалуйста, номер суточного профиля:</source>
        <translation>Please enter the day profile number:</translation>
    </message>
    <message>
        <source>Выберите, пожалуйста, новую дату особого суточного профиля:</source>
        <translation>Please choose the new date of the special day profile:</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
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
        <source> и нажмите кнопку Соединение!</source>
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
    <name>Dialog_err_date_seasons</name>
    <message>
        <source>Введенная дата уже существует. Пожалуйста введите другую дату.</source>
        <translation>The date entered already exists. Please enter another date.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Dialog_err_date_spec</name>
    <message>
        <source>Введенная дата уже существует. Пожалуйста введите другую дату.</source>
        <translation>The date entered already exists. Please enter another date.</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Dialog_err_del_profil</name>
    <message>
        <source>Внимание! Не возможно удалить используемый суточный профиль</source>
        <translation>Attention! A day profile in use cannot be deleted</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Dialog_err_profil_spec</name>
    <message>
        <source>Не корректно выбран суточный профилЬ.</source>
        <translation>The day profile is chosen incorrectly.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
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
    <name>Dialog_error_profils_seasons</name>
    <message>
        <source>Не корректно выбраны суточные профили.</source>
        <translation>The day profiles are chosen incorrectly.</translation>
    </message>
    <message>
        <source>Пожалуйста, выберите суточные профили из имеющихся.</source>
        <translation>Please choose day profiles from the existing ones.</translation>
    </message>
    <message>
        <source>Ок</source>
        <translation>OK</translation>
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
    <name>Dialog_insert_date_season</name>
    <message>
        <source>Настройка недельного профиля</source>
        <translation>Week profile setting</translation>
    </message>
    <message>
        <source>Введите, пожалуйста, номер суточного профиля ПОНЕДЕЛЬНИК:</source>
        <translation>Please enter the day profile number for MONDAY:</translation>
    </message>
    <message>
        <source>ВТОРНИК:</source>
        <translation>TUESDAY:</translation>
    </message>
    <message>
        <source>СРЕДА:</source>
        <translation>WEDNESDAY:</translation>
    </message>
    <message>
        <source>ЧЕТВЕРГ:</source>
        <translation>THURSDAY:</translation>
    </message>
    <message>
        <source>ПЯТНИЦА:</source>
        <translation>FRIDAY:</translation>
    </message>
    <message>
        <source>СУББОТА:</source>
        <translation>SATURDAY:</translation>
    </message>
    <message>
        <source>ВОСКРЕСЕНЬЕ:</source>
        <translation>SUNDAY:</translation>
    </message>
    <message>
        <source>Выберите, пожалуйста, дату сезонного недельного профиля:</source>
        <translation>Please choose the date of the seasonal week profile:</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog_profile_break</name>
    <message>
        <source>Такой номер профиля уже существует.</source>
        <translation>This profile number already exists.</translation>
    </message>
    <message>
        <source> Пожалуйста, задайте другой номер суточного профиля.</source>
        <translation> Please set another day profile number.</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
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
    <message>
        <source>Может принимать большие значения при малых величинах фазного тока</source>
        <translation>Can take large values at small phase currents</translation>
    </message>
</context>
<context>
    <name>DisplayConnectorWgt</name>
    <message>
        <source>Подключить дисплей</source>
        <translation>Connect the display</translation>
    </message>
    <message>
        <source>Отключить дисплей</source>
        <translation>Disconnect the display</translation>
    </message>
    <message>
        <source>Нет данных от дисплея</source>
        <translation>No data from the display</translation>
    </message>
    <message>
        <source>Проверьте подключение к дисплею.</source>
        <translation>Check the connection to the display.</translation>
    </message>
</context>
<context>
    <name>DisplayDataAutoWgt_1f</name>
    <message>
        <source>0.0.96.1.0.255  заводской номер ПУ</source>
        <translation>0.0.96.1.0.255  meter serial number</translation>
    </message>
    <message>
        <source>1.0.1.8.0.255  активная энергия, импорт</source>
        <translation>1.0.1.8.0.255  active energy, import</translation>
    </message>
    <message>
        <source>1.0.1.8.1.255  активная энергия Т1</source>
        <translation>1.0.1.8.1.255  active energy T1</translation>
    </message>
    <message>
        <source>1.0.1.8.2.255  активная энергия Т2</source>
        <translation>1.0.1.8.2.255  active energy T2</translation>
    </message>
    <message>
        <source>1.0.1.8.3.255  активная энергия Т3</source>
        <translation>1.0.1.8.3.255  active energy T3</translation>
    </message>
    <message>
        <source>1.0.1.8.4.255  активная энергия Т4</source>
        <translation>1.0.1.8.4.255  active energy T4</translation>
    </message>
    <message>
        <source>1.0.11.7.0.255  ток</source>
        <translation>1.0.11.7.0.255  current</translation>
    </message>
    <message>
        <source>1.0.1.7.0.255  активная мощность суммарная</source>
        <translation>1.0.1.7.0.255  total active power</translation>
    </message>
    <message>
        <source>1.0.12.7.0.255  напряжение фазы</source>
        <translation>1.0.12.7.0.255  phase voltage</translation>
    </message>
    <message>
        <source>0.0.0.9.1.255  время</source>
        <translation>0.0.0.9.1.255  time</translation>
    </message>
    <message>
        <source>0.0.0.9.2.255  дата</source>
        <translation>0.0.0.9.2.255  date</translation>
    </message>
    <message>
        <source>Дисплей автопереключение</source>
        <translation>Display, automatic switching</translation>
    </message>
</context>
<context>
    <name>DisplayDataAutoWgt_3f</name>
    <message>
        <source>0.0.96.1.0.255  заводской номер ПУ</source>
        <translation>0.0.96.1.0.255  meter serial number</translation>
    </message>
    <message>
        <source>1.0.1.8.0.255  активная энергия, импорт</source>
        <translation>1.0.1.8.0.255  active energy, import</translation>
    </message>
    <message>
        <source>1.0.1.8.1.255  активная энергия Т1</source>
        <translation>1.0.1.8.1.255  active energy T1</translation>
    </message>
    <message>
        <source>1.0.1.8.2.255  активная энергия Т2</source>
        <translation>1.0.1.8.2.255  active energy T2</translation>
    </message>
    <message>
        <source>1.0.1.8.3.255  активная энергия Т3</source>
        <translation>1.0.1.8.3.255  active energy T3</translation>
    </message>
    <message>
        <source>1.0.1.8.4.255  активная энергия Т4</source>
        <translation>1.0.1.8.4.255  active energy T4</translation>
    </message>
    <message>
        <source>1.0.11.7.0.255  ток</source>
        <translation>1.0.11.7.0.255  current</translation>
    </message>
    <message>
        <source>1.0.1.7.0.255  активная мощность суммарная</source>
        <translation>1.0.1.7.0.255  total active power</translation>
    </message>
    <message>
        <source>1.0.32.7.0.255  напряжение фазы А</source>
        <translation>1.0.32.7.0.255  voltage, phase A</translation>
    </message>
    <message>
        <source>1.0.52.7.0.255  напряжение фазы B</source>
        <translation>1.0.52.7.0.255  voltage, phase B</translation>
    </message>
    <message>
        <source>1.0.72.7.0.255  напряжение фазы C</source>
        <translation>1.0.72.7.0.255  voltage, phase C</translation>
    </message>
    <message>
        <source>0.0.0.9.1.255  время</source>
        <translation>0.0.0.9.1.255  time</translation>
    </message>
    <message>
        <source>0.0.0.9.2.255  дата</source>
        <translation>0.0.0.9.2.255  date</translation>
    </message>
    <message>
        <source>Дисплей автопереключение</source>
        <translation>Display, automatic switching</translation>
    </message>
</context>
<context>
    <name>DisplayDataManualWgt_1f</name>
    <message>
        <source>0.0.96.1.0.255  заводской номер ПУ</source>
        <translation>0.0.96.1.0.255  meter serial number</translation>
    </message>
    <message>
        <source>0.0.0.2.1.255  версия ПО счетчика</source>
        <translation>0.0.0.2.1.255  meter software version</translation>
    </message>
    <message>
        <source>0.0.0.2.5.255  версия конструкции счетчика</source>
        <translation>0.0.0.2.5.255  meter design version</translation>
    </message>
    <message>
        <source>0.0.96.1.2.255  версия метрологического ПО</source>
        <translation>0.0.96.1.2.255  metrological software version</translation>
    </message>
    <message>
        <source>1.0.1.8.0.255  активная энергия, импорт</source>
        <translation>1.0.1.8.0.255  active energy, import</translation>
    </message>
    <message>
        <source>1.0.1.8.1.255  активная энергия Т1</source>
        <translation>1.0.1.8.1.255  active energy T1</translation>
    </message>
    <message>
        <source>1.0.1.8.2.255  активная энергия Т2</source>
        <translation>1.0.1.8.2.255  active energy T2</translation>
    </message>
    <message>
        <source>1.0.1.8.3.255  активная энергия Т3</source>
        <translation>1.0.1.8.3.255  active energy T3</translation>
    </message>
    <message>
        <source>1.0.1.8.4.255  активная энергия Т4</source>
        <translation>1.0.1.8.4.255  active energy T4</translation>
    </message>
    <message>
        <source>1.0.2.8.0.255  активная энергия, экспорт</source>
        <translation>1.0.2.8.0.255  active energy, export</translation>
    </message>
    <message>
        <source>1.0.3.8.0.255  реактивная энергия, импорт</source>
        <translation>1.0.3.8.0.255  reactive energy, import</translation>
    </message>
    <message>
        <source>1.0.4.8.0.255  реактивная энергия, экспорт</source>
        <translation>1.0.4.8.0.255  reactive energy, export</translation>
    </message>
    <message>
        <source>1.0.11.7.0.255  ток</source>
        <translation>1.0.11.7.0.255  current</translation>
    </message>
    <message>
        <source>1.0.12.7.0.255  напряжение фазы</source>
        <translation>1.0.12.7.0.255  phase voltage</translation>
    </message>
    <message>
        <source>1.0.1.7.0.255  активная мощность суммарная</source>
        <translation>1.0.1.7.0.255  total active power</translation>
    </message>
    <message>
        <source>1.0.3.7.0.255  суммарная реактивная мощность</source>
        <translation>1.0.3.7.0.255  total reactive power</translation>
    </message>
    <message>
        <source>1.0.9.7.0.255  суммарная полная мощность</source>
        <translation>1.0.9.7.0.255  total apparent power</translation>
    </message>
    <message>
        <source>1.0.14.7.0.255  частота сети</source>
        <translation>1.0.14.7.0.255  mains frequency</translation>
    </message>
    <message>
        <source>1.0.13.7.0.255  коэффициент мощности</source>
        <translation>1.0.13.7.0.255  power factor</translation>
    </message>
    <message>
        <source>0.0.0.9.1.255  время</source>
        <translation>0.0.0.9.1.255  time</translation>
    </message>
    <message>
        <source>0.0.0.9.2.255  дата</source>
        <translation>0.0.0.9.2.255  date</translation>
    </message>
    <message>
        <source>0.0.96.5.1.255  отклонения напряжения и частоты</source>
        <translation>0.0.96.5.1.255  voltage and frequency deviations</translation>
    </message>
    <message>
        <source>0.0.96.5.2.255  провалы напряжения</source>
        <translation>0.0.96.5.2.255  voltage dips</translation>
    </message>
    <message>
        <source>0.0.96.5.3.255  перенапряжения</source>
        <translation>0.0.96.5.3.255  overvoltages</translation>
    </message>
    <message>
        <source>1.0.1.18.0.255 потребленная активная электроэнергия на конец  расчетного периода суммарно</source>
        <translation>1.0.1.18.0.255 active energy consumed at the end of the billing period, total</translation>
    </message>
    <message>
        <source>1.0.1.18.1.255 потребленная активная электроэнергия на конец  расчетного периода по 1 тарифу</source>
        <translation>1.0.1.18.1.255 active energy consumed at the end of the billing period, tariff 1</translation>
    </message>
    <message>
        <source>1.0.1.18.2.255 потребленная активная электроэнергия на конец  расчетного периода по 2 тарифу</source>
        <translation>1.0.1.18.2.255 active energy consumed at the end of the billing period, tariff 2</translation>
    </message>
    <message>
        <source>1.0.1.18.3.255 потребленная активная электроэнергия на конец  расчетного периода по 3 тарифу</source>
        <translation>1.0.1.18.3.255 active energy consumed at the end of the billing period, tariff 3</translation>
    </message>
    <message>
        <source>1.0.1.18.4.255 потребленная активная электроэнергия на конец  расчетного периода по 4 тарифу</source>
        <translation>1.0.1.18.4.255 active energy consumed at the end of the billing period, tariff 4</translation>
    </message>
    <message>
        <source>Дисплей вручную</source>
        <translation>Display, manual</translation>
    </message>
</context>
<context>
    <name>DisplayDataManualWgt_3f</name>
    <message>
        <source>0.0.96.1.0.255  заводской номер ПУ</source>
        <translation>0.0.96.1.0.255  meter serial number</translation>
    </message>
    <message>
        <source>0.0.0.2.1.255  версия ПО счетчика</source>
        <translation>0.0.0.2.1.255  meter software version</translation>
    </message>
    <message>
        <source>0.0.0.2.5.255  версия конструкции счетчика</source>
        <translation>0.0.0.2.5.255  meter design version</translation>
    </message>
    <message>
        <source>0.0.96.1.2.255  версия метрологического ПО</source>
        <translation>0.0.96.1.2.255  metrological software version</translation>
    </message>
    <message>
        <source>1.0.1.8.0.255  активная энергия, импорт</source>
        <translation>1.0.1.8.0.255  active energy, import</translation>
    </message>
    <message>
        <source>1.0.1.8.1.255  активная энергия Т1</source>
        <translation>1.0.1.8.1.255  active energy T1</translation>
    </message>
    <message>
        <source>1.0.1.8.2.255  активная энергия Т2</source>
        <translation>1.0.1.8.2.255  active energy T2</translation>
    </message>
    <message>
        <source>1.0.1.8.3.255  активная энергия Т3</source>
        <translation>1.0.1.8.3.255  active energy T3</translation>
    </message>
    <message>
        <source>1.0.1.8.4.255  активная энергия Т4</source>
        <translation>1.0.1.8.4.255  active energy T4</translation>
    </message>
    <message>
        <source>1.0.2.8.0.255  активная энергия, экспорт</source>
        <translation>1.0.2.8.0.255  active energy, export</translation>
    </message>
    <message>
        <source>1.0.3.8.0.255  реактивная энергия, импорт</source>
        <translation>1.0.3.8.0.255  reactive energy, import</translation>
    </message>
    <message>
        <source>1.0.4.8.0.255  реактивная энергия, экспорт</source>
        <translation>1.0.4.8.0.255  reactive energy, export</translation>
    </message>
    <message>
        <source>1.0.11.7.0.255  ток</source>
        <translation>1.0.11.7.0.255  current</translation>
    </message>
    <message>
        <source>1.0.1.7.0.255  активная мощность суммарная</source>
        <translation>1.0.1.7.0.255  total active power</translation>
    </message>
    <message>
        <source>1.0.3.7.0.255  суммарная реактивная мощность</source>
        <translation>1.0.3.7.0.255  total reactive power</translation>
    </message>
    <message>
        <source>1.0.9.7.0.255  суммарная полная мощность</source>
        <translation>1.0.9.7.0.255  total apparent power</translation>
    </message>
    <message>
        <source>1.0.14.7.0.255  частота сети</source>
        <translation>1.0.14.7.0.255  mains frequency</translation>
    </message>
    <message>
        <source>1.0.13.7.0.255  коэффициент мощности</source>
        <translation>1.0.13.7.0.255  power factor</translation>
    </message>
    <message>
        <source>1.0.31.7.0.255  ток фазы А</source>
        <translation>1.0.31.7.0.255  current, phase A</translation>
    </message>
    <message>
        <source>1.0.51.7.0.255  ток фазы В</source>
        <translation>1.0.51.7.0.255  current, phase B</translation>
    </message>
    <message>
        <source>1.0.71.7.0.255  ток фазы С</source>
        <translation>1.0.71.7.0.255  current, phase C</translation>
    </message>
    <message>
        <source>1.0.32.7.0.255  напряжение фазы А</source>
        <translation>1.0.32.7.0.255  voltage, phase A</translation>
    </message>
    <message>
        <source>1.0.52.7.0.255  напряжение фазы В</source>
        <translation>1.0.52.7.0.255  voltage, phase B</translation>
    </message>
    <message>
        <source>1.0.72.7.0.255  напряжение фазы С</source>
        <translation>1.0.72.7.0.255  voltage, phase C</translation>
    </message>
    <message>
        <source>1.0.21.7.0.255  активная мощность фазы А</source>
        <translation>1.0.21.7.0.255  active power, phase A</translation>
    </message>
    <message>
        <source>1.0.41.7.0.255  активная мощность фазы В</source>
        <translation>1.0.41.7.0.255  active power, phase B</translation>
    </message>
    <message>
        <source>1.0.61.7.0.255  активная мощность фазы С</source>
        <translation>1.0.61.7.0.255  active power, phase C</translation>
    </message>
    <message>
        <source>1.0.23.7.0.255  реактивная мощность фазы А</source>
        <translation>1.0.23.7.0.255  reactive power, phase A</translation>
    </message>
    <message>
        <source>1.0.43.7.0.255  реактивная мощность фазы В</source>
        <translation>1.0.43.7.0.255  reactive power, phase B</translation>
    </message>
    <message>
        <source>1.0.63.7.0.255  реактивная мощность фазы С</source>
        <translation>1.0.63.7.0.255  reactive power, phase C</translation>
    </message>
    <message>
        <source>0.0.0.9.1.255  время</source>
        <translation>0.0.0.9.1.255  time</translation>
    </message>
    <message>
        <source>0.0.0.9.2.255  дата</source>
        <translation>0.0.0.9.2.255  date</translation>
    </message>
    <message>
        <source>0.0.96.5.1.255  отклонения напряжения и частоты</source>
        <translation>0.0.96.5.1.255  voltage and frequency deviations</translation>
    </message>
    <message>
        <source>0.0.96.5.2.255  провалы напряжения</source>
        <translation>0.0.96.5.2.255  voltage dips</translation>
    </message>
    <message>
        <source>0.0.96.5.3.255  перенапряжения</source>
        <translation>0.0.96.5.3.255  overvoltages</translation>
    </message>
    <message>
        <source>1.0.1.18.0.255 потребленная активная электроэнергия на конец  расчетного периода суммарно</source>
        <translation>1.0.1.18.0.255 active energy consumed at the end of the billing period, total</translation>
    </message>
    <message>
        <source>1.0.1.18.1.255 потребленная активная электроэнергия на конец  расчетного периода по 1 тарифу</source>
        <translation>1.0.1.18.1.255 active energy consumed at the end of the billing period, tariff 1</translation>
    </message>
    <message>
        <source>1.0.1.18.2.255 потребленная активная электроэнергия на конец  расчетного периода по 2 тарифу</source>
        <translation>1.0.1.18.2.255 active energy consumed at the end of the billing period, tariff 2</translation>
    </message>
    <message>
        <source>1.0.1.18.3.255 потребленная активная электроэнергия на конец  расчетного периода по 3 тарифу</source>
        <translation>1.0.1.18.3.255 active energy consumed at the end of the billing period, tariff 3</translation>
    </message>
    <message>
        <source>1.0.1.18.4.255 потребленная активная электроэнергия на конец  расчетного периода по 4 тарифу</source>
        <translation>1.0.1.18.4.255 active energy consumed at the end of the billing period, tariff 4</translation>
    </message>
    <message>
        <source>Дисплей вручную</source>
        <translation>Display, manual</translation>
    </message>
</context>
<context>
    <name>DisplayListEditor</name>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Выбрать все</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>DisplayPresetNameDlg</name>
    <message>
        <source>Имя пресета</source>
        <translation>Preset name</translation>
    </message>
</context>
<context>
    <name>DisplayPresetsWgt</name>
    <message>
        <source>Содержимое пресета должно содержать минимум 2 параметра для каждого типа переключения.</source>
        <translation>A preset must hold at least 2 parameters for each kind of switching.</translation>
    </message>
    <message>
        <source>Пресеты работы дисплея</source>
        <translation>Display presets</translation>
    </message>
    <message>
        <source>Пресеты</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Добавить новый пресет</source>
        <translation>Add a new preset</translation>
    </message>
    <message>
        <source>Обновить пресет</source>
        <translation>Update the preset</translation>
    </message>
    <message>
        <source>Записать все</source>
        <translation>Write all</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось записать файл пресета </source>
        <translation>Could not write the preset file </translation>
    </message>
    <message>
        <source>Ошибка числа параметров</source>
        <translation>Wrong number of parameters</translation>
    </message>
    <message>
        <source>Имя не должно быть пустым.</source>
        <translation>The name must not be empty.</translation>
    </message>
    <message>
        <source>Имя не должно содержать символ &quot;%1&quot;.</source>
        <translation>The name must not contain the character &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>DisplayScanner</name>
    <message>
        <source>Привязка не выполнена: дисплей не подтвердил номер счетчика.</source>
        <translation>Not bound: the display did not confirm the meter number.</translation>
    </message>
    <message>
        <source>Привязка не выполнена: дисплей не подтвердил ключ счетчика.</source>
        <translation>Not bound: the display did not confirm the meter key.</translation>
    </message>
</context>
<context>
    <name>DlmsError</name>
    <message>
        <source>Нет ошибки</source>
        <translation>No error</translation>
    </message>
    <message>
        <source>Кадр получен не полностью</source>
        <translation>Frame received incompletely</translation>
    </message>
    <message>
        <source>ПУ не готов принять запрос</source>
        <translation>The meter is not ready to take the request</translation>
    </message>
    <message>
        <source>ПУ отверг кадр</source>
        <translation>The meter rejected the frame</translation>
    </message>
    <message>
        <source>Ошибка доступа: аппаратная неисправность ПУ</source>
        <translation>Access error: the meter reports a hardware fault</translation>
    </message>
    <message>
        <source>Ошибка доступа: временный сбой ПУ</source>
        <translation>Access error: the meter reports a temporary failure</translation>
    </message>
    <message>
        <source>Ошибка доступа: ПУ запретил чтение или запись</source>
        <translation>Access error: the meter denied reading or writing</translation>
    </message>
    <message>
        <source>Ошибка доступа: объект не определён в ПУ</source>
        <translation>Access error: the object is not defined in the meter</translation>
    </message>
    <message>
        <source>Ошибка доступа: класс не соответствует объекту</source>
        <translation>Access error: the class does not match the object</translation>
    </message>
    <message>
        <source>Ошибка доступа: объект недоступен в ПУ</source>
        <translation>Access error: the object is unavailable in the meter</translation>
    </message>
    <message>
        <source>Ошибка доступа: тип данных не соответствует</source>
        <translation>Access error: the data type does not match</translation>
    </message>
    <message>
        <source>Ошибка доступа: нарушены границы доступа</source>
        <translation>Access error: the scope of access was violated</translation>
    </message>
    <message>
        <source>Ошибка доступа: блок данных недоступен</source>
        <translation>Access error: the data block is unavailable</translation>
    </message>
    <message>
        <source>Ошибка доступа: чтение по блокам прервано</source>
        <translation>Access error: the block read was aborted</translation>
    </message>
    <message>
        <source>Ошибка доступа: чтение по блокам не выполняется</source>
        <translation>Access error: no block read in progress</translation>
    </message>
    <message>
        <source>Ошибка доступа: запись по блокам прервана</source>
        <translation>Access error: the block write was aborted</translation>
    </message>
    <message>
        <source>Ошибка доступа: запись по блокам не выполняется</source>
        <translation>Access error: no block write in progress</translation>
    </message>
    <message>
        <source>Ошибка доступа: неверный номер блока</source>
        <translation>Access error: invalid block number</translation>
    </message>
    <message>
        <source>Ошибка доступа: иная причина</source>
        <translation>Access error: other reason</translation>
    </message>
    <message>
        <source>ПУ не поддерживает контекст приложения</source>
        <translation>The meter does not support the application context</translation>
    </message>
    <message>
        <source>Неверный параметр запроса</source>
        <translation>Invalid request parameter</translation>
    </message>
    <message>
        <source>ПУ отказал в ассоциации</source>
        <translation>The meter rejected the association</translation>
    </message>
    <message>
        <source>ПУ временно отказал в ассоциации</source>
        <translation>The meter rejected the association for now</translation>
    </message>
    <message>
        <source>Ошибка аутентификации</source>
        <translation>Authentication failure</translation>
    </message>
    <message>
        <source>ПУ разорвал соединение</source>
        <translation>The meter ended the connection</translation>
    </message>
    <message>
        <source>ПУ ответил исключением</source>
        <translation>The meter answered with an exception</translation>
    </message>
    <message>
        <source>ПУ сообщил об ошибке службы</source>
        <translation>The meter reported a service error</translation>
    </message>
    <message>
        <source>Данные ответа искажены или неполны</source>
        <translation>The answer&apos;s data is malformed or truncated</translation>
    </message>
    <message>
        <source>Неизвестный тип данных в ответе</source>
        <translation>Unknown data type in the answer</translation>
    </message>
    <message>
        <source>Слишком глубокая вложенность данных</source>
        <translation>Data nested too deep</translation>
    </message>
    <message>
        <source>Кадр длиннее согласованного</source>
        <translation>Frame longer than negotiated</translation>
    </message>
    <message>
        <source>Ответ длиннее допустимого размера</source>
        <translation>Answer longer than allowed</translation>
    </message>
    <message>
        <source>Ответ с неожиданного адреса</source>
        <translation>Answer from an unexpected address</translation>
    </message>
    <message>
        <source>Неподдерживаемая версия DLMS</source>
        <translation>Unsupported DLMS version</translation>
    </message>
    <message>
        <source>Ответ слишком велик</source>
        <translation>Answer too large</translation>
    </message>
    <message>
        <source>Неожиданный ответ ПУ</source>
        <translation>Unexpected answer of the meter</translation>
    </message>
    <message>
        <source>Ответ на другой запрос</source>
        <translation>Answer to another request</translation>
    </message>
    <message>
        <source>Сбой шифрования</source>
        <translation>Encryption failure</translation>
    </message>
    <message>
        <source>Нарушен порядок кадров</source>
        <translation>Frames out of sequence</translation>
    </message>
    <message>
        <source>Неизвестная ошибка %1</source>
        <translation>Unknown error %1</translation>
    </message>
    <message>
        <source>служба не разрешена</source>
        <translation>service not allowed</translation>
    </message>
    <message>
        <source>служба неизвестна</source>
        <translation>service unknown</translation>
    </message>
    <message>
        <source>операция невозможна</source>
        <translation>operation not possible</translation>
    </message>
    <message>
        <source>служба не поддерживается</source>
        <translation>service not supported</translation>
    </message>
    <message>
        <source>иная причина</source>
        <translation>other reason</translation>
    </message>
    <message>
        <source>запрос слишком длинный</source>
        <translation>request too long</translation>
    </message>
    <message>
        <source>ошибка расшифровки</source>
        <translation>deciphering error</translation>
    </message>
    <message>
        <source>ошибка счётчика вызовов</source>
        <translation>invocation counter error</translation>
    </message>
    <message>
        <source>ПУ ответил исключением: %1, %2</source>
        <translation>The meter answered with an exception: %1, %2</translation>
    </message>
    <message>
        <source>состояние %1</source>
        <translation>state %1</translation>
    </message>
    <message>
        <source>ошибка службы %1</source>
        <translation>service error %1</translation>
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
    <message>
        <source>Масштабный коэффициент не прочитан из ПУ: &quot;%1&quot;. Прочитайте страницу перед записью.</source>
        <translation>The scaler was not read from the meter: &quot;%1&quot;. Read the page before writing.</translation>
    </message>
</context>
<context>
    <name>EthernetModuleInfo</name>
    <message>
        <source>Статус соединения:</source>
        <translation>Connection state:</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>Mask:</source>
        <translation>Mask:</translation>
    </message>
</context>
<context>
    <name>ExternalModule2GWgt</name>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
</context>
<context>
    <name>ExternalModule2G_LumoWgt</name>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
</context>
<context>
    <name>ExternalModule2G_NB_IoTWgt</name>
    <message>
        <source>TCP-сервер</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>TCP-клиент</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>Lumo-стандартный</source>
        <translation>Lumo standard</translation>
    </message>
    <message>
        <source>Lumo-ускоренный</source>
        <translation>Lumo accelerated</translation>
    </message>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Тип авторизации</source>
        <translation>Authorisation type</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>Выбор сети</source>
        <translation>Network choice</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
    <message>
        <source>Тип антенны</source>
        <translation>Antenna type</translation>
    </message>
</context>
<context>
    <name>ExternalModule4G_2GWgt</name>
    <message>
        <source>Тип авторизации</source>
        <translation>Authorisation type</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>Выбор сети</source>
        <translation>Network choice</translation>
    </message>
    <message>
        <source>Тип соединения</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
    <message>
        <source>Тип антенны</source>
        <translation>Antenna type</translation>
    </message>
</context>
<context>
    <name>ExternalModule4G_2G_LumoWgt</name>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Тип авторизации</source>
        <translation>Authorisation type</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>Выбор сети</source>
        <translation>Network choice</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
    <message>
        <source>Тип антенны</source>
        <translation>Antenna type</translation>
    </message>
</context>
<context>
    <name>ExternalModuleEthernetWgt</name>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>TCP-сервер</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>TCP-клиент</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>Lumo-стандартный</source>
        <translation>Lumo standard</translation>
    </message>
    <message>
        <source>Lumo-ускоренный</source>
        <translation>Lumo accelerated</translation>
    </message>
    <message>
        <source>Маска</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Шлюз</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Локальный IP</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>Адрес сервера</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Порт сервера</source>
        <translation>Server port</translation>
    </message>
    <message>
        <source>Локальный порт модуля</source>
        <translation>Local port of the module</translation>
    </message>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
</context>
<context>
    <name>ExternalModuleTalmir2G4GWgt</name>
    <message>
        <source>Версия прошивки модуля</source>
        <translation>Module firmware version</translation>
    </message>
    <message>
        <source>Тип соединения</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Локальный порт</source>
        <translation>Local port</translation>
    </message>
    <message>
        <source>Модуль не отвечает или отсутствует.</source>
        <translation>The module does not answer or is missing.</translation>
    </message>
</context>
<context>
    <name>ExternalModuleWiFiWgt</name>
    <message>
        <source>SSID сети</source>
        <translation>Network SSID</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>ExternalModule_NB_IoT_LumoWgt</name>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>Используемая антенна</source>
        <translation>Antenna in use</translation>
    </message>
</context>
<context>
    <name>ExternalModulesWgt</name>
    <message>
        <source>Настройки модуля/модема связи</source>
        <translation>Communication module/modem settings</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Неизвестный тип модуля: </source>
        <translation>Unknown module type: </translation>
    </message>
    <message>
        <source>. Ошибка: </source>
        <translation>. Error: </translation>
    </message>
    <message>
        <source>нет имени для этого типа</source>
        <translation>no name for this type</translation>
    </message>
    <message>
        <source>Соединение установлено</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Соединение не установлено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Модуль отсутствует</source>
        <translation>No module</translation>
    </message>
</context>
<context>
    <name>Firmware_KM470_Updater</name>
    <message>
        <source>Запрос информации о памяти.</source>
        <translation>Requesting the memory information.</translation>
    </message>
    <message>
        <source>Repeat data for meter...</source>
        <translation>Repeat data for meter...</translation>
    </message>
    <message>
        <source>Request firmware header...</source>
        <translation>Request firmware header...</translation>
    </message>
    <message>
        <source>Таймаут при прошивке через Talmirfix.</source>
        <translation>Timeout while updating through Talmirfix.</translation>
    </message>
    <message>
        <source>Нет данных для отправки.</source>
        <translation>No data to send.</translation>
    </message>
    <message>
        <source>Применение прошивки. Перезагрузка.</source>
        <translation>Applying the firmware. Rebooting.</translation>
    </message>
    <message>
        <source>Прошивка...</source>
        <translation>Updating...</translation>
    </message>
    <message>
        <source>Сброс индекса обновлений.</source>
        <translation>Resetting the update index.</translation>
    </message>
    <message>
        <source>Очистка области для обновлений.</source>
        <translation>Clearing the update area.</translation>
    </message>
    <message>
        <source>Запись заголовка.</source>
        <translation>Writing the header.</translation>
    </message>
    <message>
        <source>Проверка CRC после прошивки.</source>
        <translation>Checking the CRC after the update.</translation>
    </message>
    <message>
        <source>Ошибка обновления: ответ на проверку CRC без кода.</source>
        <translation>Update error: the CRC check answer has no code.</translation>
    </message>
    <message>
        <source>Ошибка обновления. Код обновления: </source>
        <translation>Update error. Update code: </translation>
    </message>
    <message>
        <source>Применение прошивки.</source>
        <translation>Applying the firmware.</translation>
    </message>
    <message>
        <source>Заголовок отсутствует.</source>
        <translation>No header.</translation>
    </message>
    <message>
        <source>Запрос нужного индекса прошивки.</source>
        <translation>Requesting the needed firmware index.</translation>
    </message>
    <message>
        <source>Request next firmware header...</source>
        <translation>Request next firmware header...</translation>
    </message>
    <message>
        <source>Запрос следующего заголовка прошивки.</source>
        <translation>Requesting the next firmware header.</translation>
    </message>
    <message>
        <source>Применение прошивки, перезагрузка.</source>
        <translation>Applying the firmware, rebooting.</translation>
    </message>
    <message>
        <source>Нет ответа от устройства. Прошивка остановлена.</source>
        <translation>No answer from the device. The update was stopped.</translation>
    </message>
    <message>
        <source>Не могу определить нужный индекс. Прошивка остановлена.</source>
        <translation>Cannot determine the needed index. The update was stopped.</translation>
    </message>
</context>
<context>
    <name>Firmware_KM470_Updater_TCP</name>
    <message>
        <source>Запрос информации о памяти.</source>
        <translation>Requesting the memory information.</translation>
    </message>
    <message>
        <source>Сброс индекса обновлений.</source>
        <translation>Resetting the update index.</translation>
    </message>
    <message>
        <source>Запись заголовка.</source>
        <translation>Writing the header.</translation>
    </message>
    <message>
        <source>Прошивка...</source>
        <translation>Updating...</translation>
    </message>
    <message>
        <source>Проверка CRC после прошивки.</source>
        <translation>Checking the CRC after the update.</translation>
    </message>
    <message>
        <source>Перезагрузка.</source>
        <translation>Rebooting.</translation>
    </message>
    <message>
        <source>Нет ответа от устройства. Прошивка остановлена.</source>
        <translation>No answer from the device. The update was stopped.</translation>
    </message>
    <message>
        <source>Таймаут. Повтор запроса.</source>
        <translation>Timeout. Asking again.</translation>
    </message>
    <message>
        <source>Код ответа не распознан. Код:</source>
        <translation>Response code not recognised. Code:</translation>
    </message>
</context>
<context>
    <name>FixedColumnJournalModel</name>
    <message>
        <source>№ п/п</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Время ПУ</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Блокировка реле нагрузки</source>
        <translation>Load relay blocking</translation>
    </message>
    <message>
        <source>Время работы (сек)</source>
        <translation>Operating time (s)</translation>
    </message>
    <message>
        <source>Дата и время захвата</source>
        <translation>Capture date and time</translation>
    </message>
    <message>
        <source>Суммарное время отклонения напряжения
за расчетный период (сек)</source>
        <translation>Total voltage deviation time
in the billing period (s)</translation>
    </message>
    <message>
        <source>Количество перенапряжений
за расчетный период</source>
        <translation>Number of overvoltages
in the billing period</translation>
    </message>
    <message>
        <source>Новое время</source>
        <translation>New time</translation>
    </message>
    <message>
        <source>Старое время</source>
        <translation>Old time</translation>
    </message>
</context>
<context>
    <name>FwUpdateConversation</name>
    <message>
        <source>Несовпадение контрольной суммы</source>
        <translation>Checksum mismatch</translation>
    </message>
    <message>
        <source>Отправленный блок данных больше </source>
        <translation>The data block sent is larger than </translation>
    </message>
    <message>
        <source>Ошибка обновления. Код результата обновления: </source>
        <translation>Update error. Update result code: </translation>
    </message>
    <message>
        <source>Не удалось открыть файл прошивки: </source>
        <translation>Cannot open the firmware file: </translation>
    </message>
    <message>
        <source>Файл прошивки пуст: </source>
        <translation>The firmware file is empty: </translation>
    </message>
    <message>
        <source>Файл прошивки слишком велик для обновления: </source>
        <translation>The firmware file is too large for an update: </translation>
    </message>
    <message>
        <source>Загрузка обновления прошивки</source>
        <translation>Loading the firmware update</translation>
    </message>
    <message>
        <source>Выбран файл: </source>
        <translation>File chosen: </translation>
    </message>
    <message>
        <source>Файл прошивки меньше блока обновления: </source>
        <translation>The firmware file is smaller than an update block: </translation>
    </message>
    <message>
        <source>Не задана константа проверки бутлоадера в настройках программы. Прошивка бутлоадера не выполняется.</source>
        <translation>The bootloader check constant is not set in the program settings. The bootloader is not updated.</translation>
    </message>
    <message>
        <source>Загрузка обновления бутлоадера</source>
        <translation>Loading the bootloader update</translation>
    </message>
    <message>
        <source>Выбран файл бутлоадера: </source>
        <translation>Bootloader file chosen: </translation>
    </message>
    <message>
        <source>Загрузка обновления прошивки с помощью Talmirfix</source>
        <translation>Loading the firmware update with Talmirfix</translation>
    </message>
    <message>
        <source>Загрузка дифференцированного обновления прошивки с помощью Talmirfix</source>
        <translation>Loading the differential firmware update with Talmirfix</translation>
    </message>
    <message>
        <source>Ошибка при распаковке *.2bin файла</source>
        <translation>Error unpacking the *.2bin file</translation>
    </message>
    <message>
        <source>Неверное количествой файлов прошивок в *.2bin-файле </source>
        <translation>Wrong number of firmware files in the *.2bin file </translation>
    </message>
    <message>
        <source>Неизвестная версия прошивки в *.2bin-файле </source>
        <translation>Unknown firmware version in the *.2bin file </translation>
    </message>
    <message>
        <source>Ошибка при загрузке дифференциальной прошивки. Файлы: </source>
        <translation>Error loading the differential firmware. Files: </translation>
    </message>
    <message>
        <source>счетчик найден - ID:</source>
        <translation>meter found - ID:</translation>
    </message>
    <message>
        <source>Неизвестная ошибка при отправке блока данных. Код: 0x</source>
        <translation>Unknown error sending the data block. Code: 0x</translation>
    </message>
    <message>
        <source>Ошибка чтения заголовка обновления</source>
        <translation>Error reading the update header</translation>
    </message>
    <message>
        <source>Ошибка CRC заголовка. Повторите обновление</source>
        <translation>Header CRC error. Repeat the update</translation>
    </message>
    <message>
        <source>Уже обновлено на текущую версию</source>
        <translation>Already updated to the current version</translation>
    </message>
    <message>
        <source>Ошибка CRC заголовка обновления. Повторите обновление</source>
        <translation>Update header CRC error. Repeat the update</translation>
    </message>
    <message>
        <source>Ошибка размера файла прошивки</source>
        <translation>Firmware file size error</translation>
    </message>
    <message>
        <source>Ошибка обновления. код: 0x</source>
        <translation>Update error. Code: 0x</translation>
    </message>
    <message>
        <source>Сброс индекса обновлений</source>
        <translation>Resetting the update index</translation>
    </message>
    <message>
        <source>Очистка области для обновлений</source>
        <translation>Clearing the update area</translation>
    </message>
    <message>
        <source>Запись завершающего блока</source>
        <translation>Writing the final block</translation>
    </message>
    <message>
        <source>Проверка совпадения контрольной суммы и перезапуск устройства</source>
        <translation>Checking the checksum and restarting the device</translation>
    </message>
    <message>
        <source>Проверка совпадения контрольной суммы</source>
        <translation>Checking the checksum</translation>
    </message>
    <message>
        <source>Запрос заголовка</source>
        <translation>Requesting the header</translation>
    </message>
    <message>
        <source>Применение обновления бутлоадера</source>
        <translation>Applying the bootloader update</translation>
    </message>
    <message>
        <source>Модуль прошит.</source>
        <translation>The module is updated.</translation>
    </message>
    <message>
        <source>Применение прошивки, перезапуск устройства</source>
        <translation>Applying the firmware, restarting the device</translation>
    </message>
    <message>
        <source>Модуль КЕВ не отвечает или отсутствует. Прошивка остановлена.</source>
        <translation>The KEV module does not answer or is missing. The update was stopped.</translation>
    </message>
    <message>
        <source>Применение бутлоадера, перезапуск устройства</source>
        <translation>Applying the bootloader, restarting the device</translation>
    </message>
    <message>
        <source>Запись заголовка бутлоадера</source>
        <translation>Writing the bootloader header</translation>
    </message>
    <message>
        <source>Запись заголовка прошивки</source>
        <translation>Writing the firmware header</translation>
    </message>
    <message>
        <source>Прошивка бутлоадера</source>
        <translation>Updating the bootloader</translation>
    </message>
    <message>
        <source>Прошивка...</source>
        <translation>Updating...</translation>
    </message>
    <message>
        <source>Неизвестная ошибка. Код ошибки:</source>
        <translation>Unknown error. Error code:</translation>
    </message>
    <message>
        <source>Пропущен индекс загрузки прошивки. Прошивка остановлена.</source>
        <translation>A firmware load index was skipped. The update was stopped.</translation>
    </message>
    <message>
        <source>Пропущен индекс загрузки прошивки. Повтор прошивки...</source>
        <translation>A firmware load index was skipped. Repeating the update...</translation>
    </message>
    <message>
        <source>Не могу определить нужный индекс. Принят неизвестный пакет: </source>
        <translation>Cannot determine the needed index. Unknown packet received: </translation>
    </message>
    <message>
        <source>Не могу определить нужный индекс.</source>
        <translation>Cannot determine the needed index.</translation>
    </message>
    <message>
        <source>Прошивка с начального индекса</source>
        <translation>Updating from the first index</translation>
    </message>
    <message>
        <source>Продолжение прошивки с нужного индекса</source>
        <translation>Continuing the update from the needed index</translation>
    </message>
    <message>
        <source>Не могу определить нужный индекс. Прошивка остановлена.</source>
        <translation>Cannot determine the needed index. The update was stopped.</translation>
    </message>
    <message>
        <source>Заголовок отсутствует</source>
        <translation>No header</translation>
    </message>
    <message>
        <source>Запрос нужного индекса прошивки</source>
        <translation>Requesting the needed firmware index</translation>
    </message>
    <message>
        <source>Прошивка на устройстве не совпадает с базовой версией обновления</source>
        <translation>The firmware on the device does not match the base version of the update</translation>
    </message>
</context>
<context>
    <name>GroupMetersTableModel</name>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>OBIS-код</source>
        <translation>OBIS code</translation>
    </message>
</context>
<context>
    <name>GroupMetersWgt</name>
    <message>
        <source>Однофазный</source>
        <translation>Single-phase</translation>
    </message>
    <message>
        <source>Трехфазный</source>
        <translation>Three-phase</translation>
    </message>
    <message>
        <source>Не определен</source>
        <translation>Not determined</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Сохранить в Excel</source>
        <translation>Save to Excel</translation>
    </message>
    <message>
        <source>Нет связи</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Другой номер: </source>
        <translation>Other number: </translation>
    </message>
    <message>
        <source>Данные счетчиков</source>
        <translation>Meter data</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл </source>
        <translation>Could not save the file </translation>
    </message>
    <message>
        <source>Серийный номер счетчика</source>
        <translation>Meter serial number</translation>
    </message>
    <message>
        <source>Тип счетчика</source>
        <translation>Meter type</translation>
    </message>
    <message>
        <source>Версия метрологического ПО</source>
        <translation>Metrological software version</translation>
    </message>
    <message>
        <source>Версия коммуникационного ПО</source>
        <translation>Communication software version</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по току</source>
        <translation>Current transformer ratio</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по напряжению</source>
        <translation>Voltage transformer ratio</translation>
    </message>
    <message>
        <source>Дата выпуска счетчика</source>
        <translation>Meter manufacturing date</translation>
    </message>
    <message>
        <source>Системное время</source>
        <translation>System time</translation>
    </message>
    <message>
        <source>Активная мощностьб Вт</source>
        <translation>Active power, W</translation>
    </message>
    <message>
        <source>Активная энергия общая, кВт.ч</source>
        <translation>Active energy total, kWh</translation>
    </message>
    <message>
        <source>Активная энергия Т1, кВт.ч</source>
        <translation>Active energy T1, kWh</translation>
    </message>
    <message>
        <source>Активная энергия Т2, кВт.ч</source>
        <translation>Active energy T2, kWh</translation>
    </message>
    <message>
        <source>Активная энергия Т3, кВт.ч</source>
        <translation>Active energy T3, kWh</translation>
    </message>
    <message>
        <source>Активная энергия Т4, кВт.ч</source>
        <translation>Active energy T4, kWh</translation>
    </message>
    <message>
        <source>Ток, А</source>
        <translation>Current, A</translation>
    </message>
    <message>
        <source>Реактивная энергия (импорт), Вар.ч</source>
        <translation>Reactive energy (import), varh</translation>
    </message>
    <message>
        <source>Реактивная энергия (экспорт), Вар.ч</source>
        <translation>Reactive energy (export), varh</translation>
    </message>
    <message>
        <source>Интервал профиля нагрузки, мин</source>
        <translation>Load profile interval, min</translation>
    </message>
</context>
<context>
    <name>GuruxController</name>
    <message>
        <source>Запрос не отправлен: %1</source>
        <translation>Request not sent: %1</translation>
    </message>
    <message>
        <source>значение нельзя преобразовать для ПУ</source>
        <translation>the value cannot be converted for the meter</translation>
    </message>
    <message>
        <source>нет диапазона строк для чтения профиля</source>
        <translation>no row range for the profile read</translation>
    </message>
    <message>
        <source>Неподдерживаемая команда DLMS: %1</source>
        <translation>Unsupported DLMS command: %1</translation>
    </message>
    <message>
        <source>%1, от %2 до %3</source>
        <translation>%1, %2 to %3</translation>
    </message>
    <message>
        <source>значение не помещается в тип данных, в котором его хранит ПУ (%1)</source>
        <translation>the value does not fit the data type the meter keeps it in (%1)</translation>
    </message>
</context>
<context>
    <name>IEC_Parameters</name>
    <message>
        <source>Инвертировать все</source>
        <translation>Invert all</translation>
    </message>
    <message>
        <source>Снять инвертирование со всех</source>
        <translation>Remove the inversion from all</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from a file</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Группа параметров</source>
        <translation>Parameter group</translation>
    </message>
    <message>
        <source>Токи</source>
        <translation>Currents</translation>
    </message>
    <message>
        <source>Напряжения</source>
        <translation>Voltages</translation>
    </message>
    <message>
        <source>Коэффициенты мощности</source>
        <translation>Power factors</translation>
    </message>
    <message>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Мощность</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Вольт</source>
        <translation>Volt</translation>
    </message>
    <message>
        <source>Киловольт</source>
        <translation>Kilovolt</translation>
    </message>
    <message>
        <source>Вт (вар, В</source>
        <translation>W (var, V</translation>
    </message>
    <message>
        <source>кВт (Квар, КВ</source>
        <translation>kW (kvar, kV</translation>
    </message>
    <message>
        <source>МВт (Мвар, МВ</source>
        <translation>MW (Mvar, MV</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Апертуры задаются относительно величины последних переданных параметров с учетом КТТ и КТН!</source>
        <translation>ATTENTION!
Dead bands are relative to the last values sent, with the current and voltage transformer ratios applied!</translation>
    </message>
    <message>
        <source>Параметры МЭК 104</source>
        <translation>IEC 104 parameters</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по току (ioa: 1042)</source>
        <translation>Current transformer ratio (ioa: 1042)</translation>
    </message>
    <message>
        <source>Коэффициент трансформации по напряжению (ioa: 1043)</source>
        <translation>Voltage transformer ratio (ioa: 1043)</translation>
    </message>
    <message>
        <source>Единица измерения напряжений для отправки в СКАДу:</source>
        <translation>Voltage unit sent to the SCADA:</translation>
    </message>
    <message>
        <source>Единица измерения мощности для отправки в СКАДу:</source>
        <translation>Power unit sent to the SCADA:</translation>
    </message>
    <message>
        <source>Инверсия ТС</source>
        <translation>Telesignal inversion</translation>
    </message>
    <message>
        <source>Настройки апертур</source>
        <translation>Dead band settings</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1</source>
        <translation>Could not save the file %1</translation>
    </message>
    <message>
        <source>А)</source>
        <translation>A)</translation>
    </message>
    <message>
        <source>Параметры МЭК 104 не прочитаны из ПУ и не загружены из файла: в файл ничего не записано.</source>
        <translation>The IEC 104 parameters were neither read from the meter nor loaded from a file: nothing was written to the file.</translation>
    </message>
</context>
<context>
    <name>IEC_Settings_Wgt</name>
    <message>
        <source>Настройки МЭК 104</source>
        <translation>IEC 104 settings</translation>
    </message>
    <message>
        <source>Номер ASDU ПУ:</source>
        <translation>Meter ASDU number:</translation>
    </message>
    <message>
        <source>Канал контроля наличия питания:</source>
        <translation>Power presence channel:</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Опрос каналов телесигнализации</source>
        <translation>Telesignal channel polling</translation>
    </message>
    <message>
        <source>Диапазон: от </source>
        <translation>Range: from </translation>
    </message>
    <message>
        <source> до </source>
        <translation> to </translation>
    </message>
</context>
<context>
    <name>IP_ParamsConnectionWgt</name>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
</context>
<context>
    <name>InstantaneousValuesPage</name>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>В счётчике нет профиля мгновенных значений</source>
        <translation>The meter has no instantaneous values profile</translation>
    </message>
    <message>
        <source>Нет данных в профиле мгновенных значений</source>
        <translation>No data in the instantaneous values profile</translation>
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
    <name>JournalExport</name>
    <message>
        <source>Индекс записи в архиве</source>
        <translation>Archive record index</translation>
    </message>
    <message>
        <source>Время работы ПУ (сек)</source>
        <translation>Meter operating time (s)</translation>
    </message>
    <message>
        <source>Время ПУ</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Напряжение в момент формирования события (В)</source>
        <translation>Voltage at the event (V)</translation>
    </message>
    <message>
        <source>Достигнутый максимум/минимум</source>
        <translation>Maximum/minimum reached</translation>
    </message>
    <message>
        <source>События U</source>
        <translation>U events</translation>
    </message>
    <message>
        <source>События I</source>
        <translation>I events</translation>
    </message>
    <message>
        <source>События вкл/выкл ПУ, реле нагрузки</source>
        <translation>Meter on/off, load relay events</translation>
    </message>
    <message>
        <source>События программирования параметров ПУ</source>
        <translation>Meter parameter programming events</translation>
    </message>
    <message>
        <source>События внешних воздействий</source>
        <translation>External influence events</translation>
    </message>
    <message>
        <source>Коммуникационные события</source>
        <translation>Communication events</translation>
    </message>
    <message>
        <source>События контроля доступа</source>
        <translation>Access control events</translation>
    </message>
    <message>
        <source>Журнал самодиагностики</source>
        <translation>Self-diagnostics journal</translation>
    </message>
    <message>
        <source>Превышение реактивной мощности (tg сети)</source>
        <translation>Reactive power excess (network tg)</translation>
    </message>
    <message>
        <source>Параметры качества сети</source>
        <translation>Network quality parameters</translation>
    </message>
    <message>
        <source>Журнал коррекций времени
Новое время</source>
        <translation>Time correction journal
New time</translation>
    </message>
    <message>
        <source>Журнал коррекций времени
Старое время</source>
        <translation>Time correction journal
Old time</translation>
    </message>
    <message>
        <source>Контроль блокиратора
реле нагрузки</source>
        <translation>Load relay
blocker control</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Дата и время захвата</source>
        <translation>Quality for the period
Capture date and time</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Суммарное время отклонения напряжения
за расчетный период (сек)</source>
        <translation>Quality for the period
Total time of voltage deviation
in the billing period (s)</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Количество перенапряжений за отчетный период</source>
        <translation>Quality for the period
Number of overvoltages in the period</translation>
    </message>
    <message>
        <source>Все журналы событий</source>
        <translation>All event journals</translation>
    </message>
    <message>
        <source>№ п/п</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Время работы (сек)</source>
        <translation>Operating time (s)</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Новое время</source>
        <translation>New time</translation>
    </message>
    <message>
        <source>Старое время</source>
        <translation>Old time</translation>
    </message>
    <message>
        <source>Время работы ПУ(сек)</source>
        <translation>Meter operating time (s)</translation>
    </message>
    <message>
        <source>Статус блокиратора реле нагрузки</source>
        <translation>Load relay blocker status</translation>
    </message>
    <message>
        <source>Дата и время захвата</source>
        <translation>Capture date and time</translation>
    </message>
    <message>
        <source>Суммарное время отклонения напряжения
за расчетный период (сек)</source>
        <translation>Total voltage deviation time
in the billing period (s)</translation>
    </message>
    <message>
        <source>Количество перенапряжений
за расчетный период</source>
        <translation>Number of overvoltages
in the billing period</translation>
    </message>
</context>
<context>
    <name>KM470FieldsWgt</name>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Порт локального TCP сервера</source>
        <translation>Port of the local TCP server</translation>
    </message>
    <message>
        <source>Скорость интерфейса RS485</source>
        <translation>RS485 interface speed</translation>
    </message>
    <message>
        <source>Параметры ретрансляции Lumo</source>
        <translation>Lumo relay parameters</translation>
    </message>
    <message>
        <source>Скорость приема</source>
        <translation>Receive speed</translation>
    </message>
    <message>
        <source>Частота приема</source>
        <translation>Receive frequency</translation>
    </message>
    <message>
        <source>Включить режим клиента</source>
        <translation>Turn on client mode</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
</context>
<context>
    <name>KM470Wgt</name>
    <message>
        <source>настройки модема</source>
        <translation>modem settings</translation>
    </message>
    <message>
        <source>Чтение параметров</source>
        <translation>Reading the settings</translation>
    </message>
    <message>
        <source>Запись параметров не выполнена: %1 (запрос %2), нет ответа.</source>
        <translation>The settings were not written: %1 (request %2), no answer.</translation>
    </message>
    <message>
        <source>Чтение параметров не выполнено: модем не ответил (запрос %1).</source>
        <translation>The settings were not read: the modem did not answer (request %1).</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Сброс настроек</source>
        <translation>Settings reset</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Версия прошивки:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Частотный диапазон:</source>
        <translation>Frequency range:</translation>
    </message>
    <message>
        <source>Заводской номер ЗУЛ:</source>
        <translation>Modem board serial number:</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Запись настроек через TCP-соединение возможна только для прошивок начиная с 1.75 и позднее.</source>
        <translation>Settings can be written over TCP only with firmware 1.75 or later.</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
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
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot; содержит управляющий символ. Запись не выполнена.</source>
        <translation>The field &quot;%1&quot; holds a control character. Nothing was written.</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot; содержит символ, которого нет в кодировке Windows-1251. Запись не выполнена.</source>
        <translation>The field &quot;%1&quot; holds a character that Windows-1251 does not have. Nothing was written.</translation>
    </message>
    <message>
        <source>Введите значение периода отправки хартбита</source>
        <translation>Enter the heartbeat period</translation>
    </message>
    <message>
        <source>Запись параметров не выполнена: %1 (запрос %2), код ответа %3.</source>
        <translation>The parameters were not written: %1 (request %2), answer code %3.</translation>
    </message>
    <message>
        <source>Запись параметров не выполнена: %1 (запрос %2), ответ поврежден.</source>
        <translation>The parameters were not written: %1 (request %2), the answer is damaged.</translation>
    </message>
    <message>
        <source>Запись параметров</source>
        <translation>Writing parameters</translation>
    </message>
    <message>
        <source>Запись параметров завершена успешно.</source>
        <translation>The parameters were written.</translation>
    </message>
    <message>
        <source>. Обновить?</source>
        <translation>. Update?</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot; содержит кавычку или запятую, которые нельзя передать по последовательному порту. Запись не выполнена.</source>
        <translation>The field &quot;%1&quot; holds a quotation mark or a comma, which cannot be sent over the serial port. Nothing was written.</translation>
    </message>
    <message>
        <source>Доступна новая прошивка ЗУЛ версии %1</source>
        <translation>A new ZUL firmware version %1 is available</translation>
    </message>
    <message>
        <source>. Текущая версия: %1</source>
        <translation>. Current version: %1</translation>
    </message>
    <message>
        <source>настройки модема ЗУЛ-1</source>
        <translation>the ZUL-1 modem&apos;s settings</translation>
    </message>
    <message>
        <source>Запись настроек модема ЗУЛ-1 прервана: соединение отключено пользователем.</source>
        <translation>Writing of the ZUL-1 modem's settings was cut short: the user ended the connection.</translation>
    </message>
    <message>
        <source>Запись настроек модема ЗУЛ-1 прервана: нет связи с модемом.</source>
        <translation>Writing of the ZUL-1 modem's settings was cut short: no link to the modem.</translation>
    </message>
    <message>
        <source>Запись настроек модема ЗУЛ-1 прервана: модем не ответил.</source>
        <translation>Writing of the ZUL-1 modem's settings was cut short: the modem did not answer.</translation>
    </message>
    <message>
        <source>Сброс настроек не выполнен: модем не ответил (команда %1).</source>
        <translation>The settings were not reset: the modem did not answer (command %1).</translation>
    </message>
    <message>
        <source>Чтение параметров не выполнено: модем не ответил (команда %1).</source>
        <translation>The settings were not read: the modem did not answer (command %1).</translation>
    </message>
    <message>
        <source>Запись настроек модема ЗУЛ-1 остановлена.</source>
        <translation>Writing of the ZUL-1 modem's settings was stopped.</translation>
    </message>
    <message>
        <source>Модем принял: %1.</source>
        <translation>The modem took: %1.</translation>
    </message>
    <message>
        <source>Без ответа модема осталась запись: %1; модем мог её принять.</source>
        <translation>Left without the modem's answer: %1; the modem may have taken it.</translation>
    </message>
    <message>
        <source>Не записано: %1.</source>
        <translation>Not written: %1.</translation>
    </message>
    <message>
        <source>Модем может хранить часть записанного. Считайте настройки, чтобы увидеть, что в нём.</source>
        <translation>The modem may hold part of what was written. Read the settings to see what it holds.</translation>
    </message>
    <message>
        <source>Запись прервана</source>
        <translation>Writing interrupted</translation>
    </message>
    <message>
        <source>Запись не выполнена</source>
        <translation>Write not done</translation>
    </message>
    <message>
        <source>Запись выполнена</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>APN %1</source>
        <translation>APN %1</translation>
    </message>
    <message>
        <source>логин и пароль %1</source>
        <translation>login and password %1</translation>
    </message>
    <message>
        <source>адрес и порт сервера</source>
        <translation>server address and port</translation>
    </message>
    <message>
        <source>тип аутентификации %1</source>
        <translation>authentication type %1</translation>
    </message>
    <message>
        <source>используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>тип сети %1</source>
        <translation>network type %1</translation>
    </message>
    <message>
        <source>период отправки хартбита</source>
        <translation>heartbeat period</translation>
    </message>
    <message>
        <source>скорость интерфейса RS485</source>
        <translation>RS485 speed</translation>
    </message>
    <message>
        <source>порт локального TCP сервера</source>
        <translation>local TCP server port</translation>
    </message>
    <message>
        <source>режим клиента</source>
        <translation>client mode</translation>
    </message>
    <message>
        <source>подтверждение настроек (AT+USER.6=1)</source>
        <translation>settings confirmation (AT+USER.6=1)</translation>
    </message>
    <message>
        <source>параметры ретрансляции Lumo</source>
        <translation>Lumo relay parameters</translation>
    </message>
</context>
<context>
    <name>KM470_TCP_Protocol</name>
    <message>
        <source>Ошибка записи заголовка. Код ответа: </source>
        <translation>Error writing the header. Answer code: </translation>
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
    <name>LumoModuleWgt</name>
    <message>
        <source>Синхронизировать время ПУ по Lumo</source>
        <translation>Synchronise the meter time over Lumo</translation>
    </message>
    <message>
        <source>Нет ответа</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Модуль не ответил. Проверьте связь с модулем.</source>
        <translation>The module did not answer. Check the link to the module.</translation>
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
        <source>Пароль высокого уровня.</source>
        <translation>High-level password.</translation>
    </message>
    <message>
        <source>Прозрачный</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Построчно</source>
        <translation>Row by row</translation>
    </message>
    <message>
        <source>За период</source>
        <translation>For the period</translation>
    </message>
    <message>
        <source>Номер модуля:</source>
        <translation>Module number:</translation>
    </message>
    <message>
        <source>Версия прошивки:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Режим работы модуля:</source>
        <translation>Module operating mode:</translation>
    </message>
    <message>
        <source>Пароль для подключения к ПУ:</source>
        <translation>Password for connecting to the meter:</translation>
    </message>
    <message>
        <source>Адрес для подключения к ПУ:</source>
        <translation>Address for connecting to the meter:</translation>
    </message>
    <message>
        <source>Настройка RS-485: Стоп биты:</source>
        <translation>RS-485 setting: stop bits:</translation>
    </message>
    <message>
        <source>Четность:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Количество повторных попыток отправки суточного профиля:</source>
        <translation>Number of retries to send the daily profile:</translation>
    </message>
    <message>
        <source>Способ чтения табличных данных:</source>
        <translation>How table data is read:</translation>
    </message>
    <message>
        <source>Готов</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Запсиь настроек</source>
        <translation>Writing the settings</translation>
    </message>
    <message>
        <source>Запись настроек произведена успешно.</source>
        <translation>The settings were written.</translation>
    </message>
    <message>
        <source>Пустой пароль</source>
        <translation>Empty password</translation>
    </message>
    <message>
        <source>Пароль не может быть пустым.</source>
        <translation>The password cannot be empty.</translation>
    </message>
    <message>
        <source>Недопустимый пароль</source>
        <translation>Invalid password</translation>
    </message>
    <message>
        <source>Пароль может содержать только символы кодировки Windows-1251.</source>
        <translation>The password may contain Windows-1251 characters only.</translation>
    </message>
    <message>
        <source>Пароль слишком длинный.</source>
        <translation>The password is too long.</translation>
    </message>
    <message>
        <source>Пароль не может быть больше 16 символов.</source>
        <translation>The password cannot be longer than 16 characters.</translation>
    </message>
    <message>
        <source>Считывание...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Запись настроек...</source>
        <translation>Writing the settings...</translation>
    </message>
    <message>
        <source>настройки модуля %1</source>
        <translation>the %1 module&apos;s settings</translation>
    </message>
</context>
<context>
    <name>MainWidgetDisplayDataWgt</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Неизвестный тип ПУ</source>
        <translation>Unknown meter type</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Обновление прошивки</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Идёт обновление прошивки. Прервать его и закрыть программу?</source>
        <translation>A firmware update is running. Abort it and close the program?</translation>
    </message>
    <message>
        <source>Идёт обновление прошивки. Прервать его и отключиться?</source>
        <translation>A firmware update is running. Abort it and disconnect?</translation>
    </message>
    <message>
        <source>Счётчик другого производителя: обновление ПО через команды производителя недоступно</source>
        <translation>Another maker&apos;s meter: the firmware cannot be updated through the maker&apos;s commands</translation>
    </message>
    <message>
        <source>Обновление ПО открывает сервисный пароль при подключении с паролем высокого уровня</source>
        <translation>The firmware update is opened by a service password on a high-level connection</translation>
    </message>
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
        <translation>The server&apos;s answer holds no JWT token</translation>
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
        <source>Обновление выполнено.
Приложение будет перезапущено.</source>
        <translation>The update is done.
The program will restart.</translation>
    </message>
    <message>
        <source>Файл с прошивкой: </source>
        <translation>Firmware file: </translation>
    </message>
    <message>
        <source>Изменение пароля низкого уровня. Подождите...</source>
        <translation>Changing the low-level password. Please wait...</translation>
    </message>
    <message>
        <source>Изменение пароля высокого уровня. Подождите...</source>
        <translation>Changing the high-level password. Please wait...</translation>
    </message>
    <message>
        <source>Изменение пароля высокого уровня</source>
        <translation>High-level password change</translation>
    </message>
    <message>
        <source>Изменение пароля низкого уровня</source>
        <translation>Low-level password change</translation>
    </message>
    <message>
        <source>Пароль низкого уровня </source>
        <translation>Low-level password </translation>
    </message>
    <message>
        <source>Пароль высокого уровня </source>
        <translation>High-level password </translation>
    </message>
    <message>
        <source>Изменение пароля</source>
        <translation>Password change</translation>
    </message>
    <message>
        <source>изменен.</source>
        <translation>changed.</translation>
    </message>
    <message>
        <source>Пароль не изменен. Причина: </source>
        <translation>The password was not changed. Reason: </translation>
    </message>
    <message>
        <source>Ошибка файла прошивок</source>
        <translation>Firmware file error</translation>
    </message>
    <message>
        <source>Код ошибки: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>Файл с прошивки поврежден. </source>
        <translation>The firmware file is damaged. </translation>
    </message>
    <message>
        <source>Файл с прошивкой поврежден. </source>
        <translation>The firmware file is damaged. </translation>
    </message>
    <message>
        <source>Доступна новая прошивка ПУ версии %1</source>
        <translation>New meter firmware version %1 is available</translation>
    </message>
    <message>
        <source>. Текущая версия: %1</source>
        <translation>. Current version: %1</translation>
    </message>
    <message>
        <source>. Обновить?</source>
        <translation>. Update?</translation>
    </message>
    <message>
        <source>Обновление прошивки ПУ</source>
        <translation>Meter firmware update</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Внимание! При обновлении ВПО с более низкой версии до версии 7.6 и выше будет произведена очистка архивных данных профилей мощности и журналов событий. Обновить?</source>
        <translation>Attention! Updating the firmware from a lower version to 7.6 or later clears the archived load profiles and event journals. Update?</translation>
    </message>
    <message>
        <source>Не удалось считать серийный номер счётчика.</source>
        <translation>The meter&apos;s serial number could not be read.</translation>
    </message>
    <message>
        <source>Счётчик не передаёт серийный номер, проверка серийного номера не выполняется.</source>
        <translation>The meter does not send its serial number; the serial number is not checked.</translation>
    </message>
    <message>
        <source>Конфигуратор ТАЛМИР (</source>
        <translation>TALMIR Configurator (</translation>
    </message>
    <message>
        <source>Счётчик не сообщает число фаз (нет объекта 0.0.96.1.1.255)</source>
        <translation>The meter does not report its number of phases (no object 0.0.96.1.1.255)</translation>
    </message>
    <message>
        <source>Счётчик не отвечает, повторное подключение...</source>
        <translation>The meter does not answer, connecting again...</translation>
    </message>
    <message>
        <source>Счётчик не отвечает</source>
        <translation>The meter does not answer</translation>
    </message>
    <message>
        <source>Запись в счётчик</source>
        <translation>Writing to the meter</translation>
    </message>
    <message>
        <source>Идёт запись в счётчик (%1). Прервать её и закрыть программу?</source>
        <translation>Writing to the meter (%1) is under way. Interrupt it and close the program?</translation>
    </message>
    <message>
        <source>Счётчик не ответил на смену пароля высокого уровня.</source>
        <translation>The meter did not answer the change of the high-level password.</translation>
    </message>
    <message>
        <source>Счётчик не ответил на смену пароля низкого уровня.</source>
        <translation>The meter did not answer the change of the low-level password.</translation>
    </message>
    <message>
        <source>Изменён ли пароль, неизвестно: проверьте, подключившись с новым паролем.</source>
        <translation>Whether the password was changed is not known: check it by connecting with the new password.</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Writing</translation>
    </message>
    <message>
        <source>Идёт запись (%1). Прервать её и закрыть программу?</source>
        <translation>Writing is in progress (%1). Stop it and close the program?</translation>
    </message>
    <message>
        <source>изменение пароля высокого уровня</source>
        <translation>high-level password change</translation>
    </message>
    <message>
        <source>изменение пароля низкого уровня</source>
        <translation>low-level password change</translation>
    </message>
</context>
<context>
    <name>MakerJournalModel</name>
    <message>
        <source>№ п/п</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Индекс записи в архиве</source>
        <translation>Archive record index</translation>
    </message>
    <message>
        <source>Время работы (сек)</source>
        <translation>Operating time (s)</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Напряжение в момент
формирования события (В)</source>
        <translation>Voltage at the moment
of the event (V)</translation>
    </message>
    <message>
        <source>Достигнутый
максимум/минимум</source>
        <translation>Maximum/minimum
reached</translation>
    </message>
</context>
<context>
    <name>MeterKeyDialog</name>
    <message>
        <source>Сохранить и привязать</source>
        <translation>Save and bind</translation>
    </message>
    <message>
        <source>Заменить ключ</source>
        <translation>Replace the key</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Ключ счетчика</source>
        <translation>Meter key</translation>
    </message>
    <message>
        <source>Ключ счетчика %1</source>
        <translation>Key of meter %1</translation>
    </message>
    <message>
        <source>Для счетчика %1 нет сохранённого ключа. Введите ключ привязки.</source>
        <translation>No key is stored for meter %1. Enter the binding key.</translation>
    </message>
    <message>
        <source>Сохранённые ключи (выбранный можно заменить введённым или удалить)</source>
        <translation>Stored keys (the selected one can be replaced by the key entered, or deleted)</translation>
    </message>
    <message>
        <source>Ключ должен состоять из 1-%1 печатных символов ASCII без пробелов.</source>
        <translation>The key must be 1-%1 printable ASCII characters without spaces.</translation>
    </message>
    <message>
        <source>Ключ не сохранён.</source>
        <translation>The key was not saved.</translation>
    </message>
</context>
<context>
    <name>MeterListWgt</name>
    <message>
        <source>Добавить номер счетчика</source>
        <translation>Add a meter number</translation>
    </message>
    <message>
        <source>Удалить номер счетчика</source>
        <translation>Delete the meter number</translation>
    </message>
    <message>
        <source>Удалить все номера</source>
        <translation>Delete all numbers</translation>
    </message>
</context>
<context>
    <name>MeterNumberConfiguratorWgt</name>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from a file</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Список счетчиков</source>
        <translation>Meter list</translation>
    </message>
    <message>
        <source>Выберите файл со списком счетчиков</source>
        <translation>Choose the file with the list of meters</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1. Список счетчиков не изменён.</source>
        <translation>Could not open the file %1. The meter list is unchanged.</translation>
    </message>
</context>
<context>
    <name>MeterNumberWgt</name>
    <message>
        <source>Номер счетчика</source>
        <translation>Meter number</translation>
    </message>
</context>
<context>
    <name>MeterPasswordController</name>
    <message>
        <source>Пустой пароль.</source>
        <translation>Empty password.</translation>
    </message>
    <message>
        <source>Пароль длиннее 16 символов.</source>
        <translation>The password is longer than 16 characters.</translation>
    </message>
    <message>
        <source>Счётчик не ответил на команду пароля.</source>
        <translation>The meter did not answer the password command.</translation>
    </message>
    <message>
        <source>Счётчик отказал в смене пароля: %1</source>
        <translation>The meter refused the password change: %1</translation>
    </message>
    <message>
        <source>Счётчик отказал в чтении пароля: %1</source>
        <translation>The meter refused to read the password: %1</translation>
    </message>
    <message>
        <source>Счётчик не ответил на чтение пароля.</source>
        <translation>The meter did not answer the password read.</translation>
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
    <name>MinimalDisplayScanner</name>
    <message>
        <source>Поиск ПУ</source>
        <translation>Meter search</translation>
    </message>
</context>
<context>
    <name>MobileOperatorInfo</name>
    <message>
        <source>Статус соединения: </source>
        <translation>Connection state: </translation>
    </message>
    <message>
        <source>IP: </source>
        <translation>IP: </translation>
    </message>
    <message>
        <source>ICCID: </source>
        <translation>ICCID: </translation>
    </message>
    <message>
        <source>Телефон: </source>
        <translation>Phone: </translation>
    </message>
    <message>
        <source>RSSI: </source>
        <translation>RSSI: </translation>
    </message>
    <message>
        <source>IMEI: </source>
        <translation>IMEI: </translation>
    </message>
    <message>
        <source>Текущая сеть: </source>
        <translation>Current network: </translation>
    </message>
    <message>
        <source>Оператор: </source>
        <translation>Operator: </translation>
    </message>
    <message>
        <source>Информация о подключении</source>
        <translation>Connection information</translation>
    </message>
</context>
<context>
    <name>Module4G2GInputs</name>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>LTE</source>
        <translation>LTE</translation>
    </message>
</context>
<context>
    <name>PDF_Reporter</name>
    <message>
        <source>AddData</source>
        <translation>AddData</translation>
    </message>
    <message>
        <source>Too many elements to paste wait %1 got%2</source>
        <translation>Too many elements to paste wait %1 got%2</translation>
    </message>
</context>
<context>
    <name>ParametersFilterWgt</name>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Сбросить все</source>
        <translation>Reset all</translation>
    </message>
    <message>
        <source>Фильтр параметров отправки в скаду</source>
        <translation>Filter of the values sent to the SCADA</translation>
    </message>
    <message>
        <source> - номер ПУ</source>
        <translation> - meter number</translation>
    </message>
    <message>
        <source> - активная мощность к потребителю по сумме фаз</source>
        <translation> - active power to the consumer, sum of phases</translation>
    </message>
    <message>
        <source> - реактивная мощность к потребителю по сумме фаз</source>
        <translation> - reactive power to the consumer, sum of phases</translation>
    </message>
    <message>
        <source> - полная мощность по сумме фаз</source>
        <translation> - apparent power, sum of phases</translation>
    </message>
    <message>
        <source> - ток по сумме фаз</source>
        <translation> - current, sum of phases</translation>
    </message>
    <message>
        <source> - общий коэффициент мощности</source>
        <translation> - total power factor</translation>
    </message>
    <message>
        <source> - частота сети</source>
        <translation> - mains frequency</translation>
    </message>
    <message>
        <source> - активная мощность по фазе А</source>
        <translation> - active power of phase A</translation>
    </message>
    <message>
        <source> - реактивная мощность по фазе А</source>
        <translation> - reactive power of phase A</translation>
    </message>
    <message>
        <source> - полная мощность по фазе А</source>
        <translation> - apparent power of phase A</translation>
    </message>
    <message>
        <source> - Ток по фазе А</source>
        <translation> - current of phase A</translation>
    </message>
    <message>
        <source> - напряжение фазы А</source>
        <translation> - voltage of phase A</translation>
    </message>
    <message>
        <source> - коэффициент мощности фазы А</source>
        <translation> - power factor of phase A</translation>
    </message>
    <message>
        <source> - активная мощность по фазе B</source>
        <translation> - active power of phase B</translation>
    </message>
    <message>
        <source> - реактивная мощность по фазе B</source>
        <translation> - reactive power of phase B</translation>
    </message>
    <message>
        <source> - полная мощность по фазе В</source>
        <translation> - apparent power of phase B</translation>
    </message>
    <message>
        <source> - ток по фазе B</source>
        <translation> - current of phase B</translation>
    </message>
    <message>
        <source> - напряжение фазы В</source>
        <translation> - voltage of phase B</translation>
    </message>
    <message>
        <source> - коэффициент мощности фазы В</source>
        <translation> - power factor of phase B</translation>
    </message>
    <message>
        <source> - активная мощность по фазе C</source>
        <translation> - active power of phase C</translation>
    </message>
    <message>
        <source> - реактивная мощность по фазе C</source>
        <translation> - reactive power of phase C</translation>
    </message>
    <message>
        <source> - полная мощность по фазе С</source>
        <translation> - apparent power of phase C</translation>
    </message>
    <message>
        <source> - ток по фазе C</source>
        <translation> - current of phase C</translation>
    </message>
    <message>
        <source> - напряжение фазы С</source>
        <translation> - voltage of phase C</translation>
    </message>
    <message>
        <source> - коэффициент мощности фазы C</source>
        <translation> - power factor of phase C</translation>
    </message>
    <message>
        <source> - телесигнализация</source>
        <translation> - telesignalling</translation>
    </message>
    <message>
        <source> - линейное напряжение АВ</source>
        <translation> - line voltage AB</translation>
    </message>
    <message>
        <source> - линейное напряжение BC</source>
        <translation> - line voltage BC</translation>
    </message>
    <message>
        <source> - линейное напряжение CA</source>
        <translation> - line voltage CA</translation>
    </message>
    <message>
        <source> - коэффициент трансформации по току</source>
        <translation> - current transformation ratio</translation>
    </message>
    <message>
        <source> - коэффициент трансформации по напряжению</source>
        <translation> - voltage transformation ratio</translation>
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
    <name>PasswordChangeDialog</name>
    <message>
        <source>Максимальная длина - 16 символов.</source>
        <translation>Maximum length - 16 characters.</translation>
    </message>
    <message>
        <source>Ошибка! Введены разные значения в поля ввода нового пароля!</source>
        <translation>Error! The new password fields hold different values!</translation>
    </message>
    <message>
        <source>Ошибка! Введен неверный пароль Высокого уровня безопасности!</source>
        <translation>Error! Wrong high security level password!</translation>
    </message>
    <message>
        <source>Ошибка! Пароль не должен быть пустым!</source>
        <translation>Error! The password must not be empty!</translation>
    </message>
    <message>
        <source>Ошибка! Пароль содержит недопустимые символы!</source>
        <translation>Error! The password holds characters that are not allowed!</translation>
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
    <name>QLumoConnector</name>
    <message>
        <source>Не удалось подключиться к серверу Lumo</source>
        <translation>Can&apos;t connect to server Lumo</translation>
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
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Снижение напряжения более, чем на 10%</source>
        <translation>Voltage drop above 10%</translation>
    </message>
    <message>
        <source>Неизвестное событие. Код статуса: 0x02</source>
        <translation>Unknown event. Status code: 0x02</translation>
    </message>
    <message>
        <source>Неизвестное событие. Код статуса: 0x04</source>
        <translation>Unknown event. Status code: 0x04</translation>
    </message>
    <message>
        <source>Повышение напряжения более, чем на 10%</source>
        <translation>Voltage rise above 10%</translation>
    </message>
    <message>
        <source>Снижение частоты более, чем на 0,4 Гц</source>
        <translation>Frequency drop above 0.4 Hz</translation>
    </message>
    <message>
        <source>Снижение частоты более, чем на 0,2 Гц</source>
        <translation>Frequency drop above 0.2 Hz</translation>
    </message>
    <message>
        <source>Увеличение частоты более, чем на 0,2 Гц</source>
        <translation>Frequency rise above 0.2 Hz</translation>
    </message>
    <message>
        <source>Увеличение частоты более, чем на 0,4 Гц</source>
        <translation>Frequency rise above 0.4 Hz</translation>
    </message>
    <message>
        <source>Неизвестный код. Бит </source>
        <translation>Unknown code. Bit </translation>
    </message>
    <message>
        <source>Номер суточного профиля вне диапазона 0..63: %1</source>
        <translation>Day profile number outside 0..63: %1</translation>
    </message>
    <message>
        <source>Номер недельного профиля вне диапазона 0..63: %1</source>
        <translation>Week profile number outside 0..63: %1</translation>
    </message>
    <message>
        <source>Недопустимая дата в тарифном расписании: %1</source>
        <translation>Invalid date in the tariff schedule: %1</translation>
    </message>
    <message>
        <source>Время переключения тарифа вне диапазона 0..1439 минут: %1</source>
        <translation>Tariff switching time outside 0..1439 minutes: %1</translation>
    </message>
    <message>
        <source>Индекс тарифа вне диапазона 0..3: %1</source>
        <translation>Tariff index outside 0..3: %1</translation>
    </message>
    <message>
        <source>Недельный профиль %1 должен содержать семь суточных профилей</source>
        <translation>Week profile %1 must hold seven day profiles</translation>
    </message>
    <message>
        <source>Сезонов в тарифном расписании больше 64: %1</source>
        <translation>More than 64 seasons in the tariff schedule: %1</translation>
    </message>
    <message>
        <source>Номер ПУ</source>
        <translation>Meter number</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Отсутствует</source>
        <translation>None</translation>
    </message>
    <message>
        <source>RS485</source>
        <translation>RS485</translation>
    </message>
    <message>
        <source>2G</source>
        <translation>2G</translation>
    </message>
    <message>
        <source>2G_Lumo</source>
        <translation>2G_Lumo</translation>
    </message>
    <message>
        <source>NB_IoT_Lumo</source>
        <translation>NB_IoT_Lumo</translation>
    </message>
    <message>
        <source>4G/2G</source>
        <translation>4G/2G</translation>
    </message>
    <message>
        <source>4G/2G_Lumo</source>
        <translation>4G/2G_Lumo</translation>
    </message>
    <message>
        <source>2G_NB_IoT</source>
        <translation>2G_NB_IoT</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>ТАЛМИР КЭВ 2G/4G</source>
        <translation>TALMIR KEV 2G/4G</translation>
    </message>
    <message>
        <source>выполняется процедура включения</source>
        <translation>switching on</translation>
    </message>
    <message>
        <source>выполняется сброс</source>
        <translation>resetting</translation>
    </message>
    <message>
        <source>таймаут TCP соединения</source>
        <translation>TCP connection timeout</translation>
    </message>
    <message>
        <source>модуль отсутствует</source>
        <translation>no module</translation>
    </message>
    <message>
        <source>ошибка подключения к сети GSM</source>
        <translation>GSM network connection error</translation>
    </message>
    <message>
        <source>проверка наличия модуля</source>
        <translation>checking for the module</translation>
    </message>
    <message>
        <source>выполняется подключение к сети GSM</source>
        <translation>connecting to the GSM network</translation>
    </message>
    <message>
        <source>GSM соединение установлено</source>
        <translation>GSM connection established</translation>
    </message>
    <message>
        <source>TCP соединение установлено</source>
        <translation>TCP connection established</translation>
    </message>
    <message>
        <source>таймаут соединения</source>
        <translation>connection timeout</translation>
    </message>
    <message>
        <source>ошибка подключения к сети</source>
        <translation>network connection error</translation>
    </message>
    <message>
        <source>выполняется подключение к сети</source>
        <translation>connecting to the network</translation>
    </message>
    <message>
        <source>TCP-сервер, ожидание подключения</source>
        <translation>TCP server, waiting for a connection</translation>
    </message>
    <message>
        <source>Lumo, подключение установлено</source>
        <translation>Lumo, connection established</translation>
    </message>
    <message>
        <source>TCP-сервер, соединение установлено</source>
        <translation>TCP server, connection established</translation>
    </message>
    <message>
        <source>TCP-клиент, соединение установлено</source>
        <translation>TCP client, connection established</translation>
    </message>
    <message>
        <source>проверка состояния модуля</source>
        <translation>checking the module state</translation>
    </message>
    <message>
        <source>чтение СМС</source>
        <translation>reading SMS</translation>
    </message>
    <message>
        <source>в работе</source>
        <translation>working</translation>
    </message>
    <message>
        <source>модуль отключен</source>
        <translation>module off</translation>
    </message>
    <message>
        <source>перезагрузка модуля</source>
        <translation>module rebooting</translation>
    </message>
    <message>
        <source>ожидание подключения</source>
        <translation>waiting for a connection</translation>
    </message>
    <message>
        <source>проверка TCP-соединения</source>
        <translation>checking the TCP connection</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>NB_IoT</source>
        <translation>NB_IoT</translation>
    </message>
    <message>
        <source>GSM compact</source>
        <translation>GSM compact</translation>
    </message>
    <message>
        <source>GSM EGPRS</source>
        <translation>GSM EGPRS</translation>
    </message>
    <message>
        <source>LTE-M</source>
        <translation>LTE-M</translation>
    </message>
    <message>
        <source>NB-IoT</source>
        <translation>NB-IoT</translation>
    </message>
    <message>
        <source>SIM 1</source>
        <translation>SIM 1</translation>
    </message>
    <message>
        <source>SIM 2</source>
        <translation>SIM 2</translation>
    </message>
    <message>
        <source>PAP</source>
        <translation>PAP</translation>
    </message>
    <message>
        <source>CHAP</source>
        <translation>CHAP</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>Сервер</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Клиент</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>SIM1 (боковой слот)</source>
        <translation>SIM1 (side slot)</translation>
    </message>
    <message>
        <source>SIM2</source>
        <translation>SIM2</translation>
    </message>
    <message>
        <source>Суточный профиль %1 не содержит ни одного переключения тарифа</source>
        <translation>Day profile %1 holds no tariff switching</translation>
    </message>
    <message>
        <source>Фаза А - пропадание напряжения</source>
        <translation>Phase A - voltage loss</translation>
    </message>
    <message>
        <source>Фаза А - восстановление напряжения</source>
        <translation>Phase A - voltage restored</translation>
    </message>
    <message>
        <source>Фаза В - пропадание напряжения</source>
        <translation>Phase B - voltage loss</translation>
    </message>
    <message>
        <source>Фаза В - восстановление напряжения</source>
        <translation>Phase B - voltage restored</translation>
    </message>
    <message>
        <source>Фаза С - пропадание напряжения</source>
        <translation>Phase C - voltage loss</translation>
    </message>
    <message>
        <source>Фаза С - восстановление напряжения</source>
        <translation>Phase C - voltage restored</translation>
    </message>
    <message>
        <source>Превышение напряжения любой фазы</source>
        <translation>Overvoltage of any phase</translation>
    </message>
    <message>
        <source>Окончание перенапряжения любой фазы</source>
        <translation>End of overvoltage of any phase</translation>
    </message>
    <message>
        <source>Низкое напряжение любой фазы - начало</source>
        <translation>Undervoltage of any phase - start</translation>
    </message>
    <message>
        <source>Низкое напряжение любой фазы - окончание</source>
        <translation>Undervoltage of any phase - end</translation>
    </message>
    <message>
        <source>Превышение коэффициента несимметрии напряжений по обратной последовательности - начало</source>
        <translation>Negative-sequence voltage unbalance factor exceeded - start</translation>
    </message>
    <message>
        <source>Превышение коэффициента несимметрии напряжений по обратной последовательности - окончание</source>
        <translation>Negative-sequence voltage unbalance factor exceeded - end</translation>
    </message>
    <message>
        <source>Фаза А - перенапряжение начало</source>
        <translation>Phase A - overvoltage start</translation>
    </message>
    <message>
        <source>Фаза А - перенапряжение окончание</source>
        <translation>Phase A - overvoltage end</translation>
    </message>
    <message>
        <source>Фаза В - перенапряжение начало</source>
        <translation>Phase B - overvoltage start</translation>
    </message>
    <message>
        <source>Фаза В - перенапряжение окончание</source>
        <translation>Phase B - overvoltage end</translation>
    </message>
    <message>
        <source>Фаза С - перенапряжение начало</source>
        <translation>Phase C - overvoltage start</translation>
    </message>
    <message>
        <source>Фаза С - перенапряжение окончание</source>
        <translation>Phase C - overvoltage end</translation>
    </message>
    <message>
        <source>Фаза А - провал начало</source>
        <translation>Phase A - dip start</translation>
    </message>
    <message>
        <source>Фаза А - провал окончание</source>
        <translation>Phase A - dip end</translation>
    </message>
    <message>
        <source>Фаза В - провал начало</source>
        <translation>Phase B - dip start</translation>
    </message>
    <message>
        <source>Фаза В - провал окончание</source>
        <translation>Phase B - dip end</translation>
    </message>
    <message>
        <source>Фаза С - провал начало</source>
        <translation>Phase C - dip start</translation>
    </message>
    <message>
        <source>Фаза С - провал окончание</source>
        <translation>Phase C - dip end</translation>
    </message>
    <message>
        <source>Неправильная последовательность фаз начало</source>
        <translation>Wrong phase sequence start</translation>
    </message>
    <message>
        <source>Неправильная последовательность фаз окончание</source>
        <translation>Wrong phase sequence end</translation>
    </message>
    <message>
        <source>Прерывание напряжения (нет всех фаз)</source>
        <translation>Voltage interruption (all phases lost)</translation>
    </message>
    <message>
        <source>Восстановление напряжения (есть любая фаза)</source>
        <translation>Voltage restored (any phase present)</translation>
    </message>
    <message>
        <source>Фаза А - экспорт начало</source>
        <translation>Phase A - export start</translation>
    </message>
    <message>
        <source>Фаза А - экспорт окончание</source>
        <translation>Phase A - export end</translation>
    </message>
    <message>
        <source>Фаза В - экспорт начало</source>
        <translation>Phase B - export start</translation>
    </message>
    <message>
        <source>Фаза В - экспорт окончание</source>
        <translation>Phase B - export end</translation>
    </message>
    <message>
        <source>Фаза C - экспорт начало</source>
        <translation>Phase C - export start</translation>
    </message>
    <message>
        <source>Фаза C - экспорт окончание</source>
        <translation>Phase C - export end</translation>
    </message>
    <message>
        <source>Обрыв трансформатора тока фазы А</source>
        <translation>Phase A current transformer open</translation>
    </message>
    <message>
        <source>Восстановление трансформатора тока фазы А</source>
        <translation>Phase A current transformer restored</translation>
    </message>
    <message>
        <source>Обрыв трансформатора тока фазы B</source>
        <translation>Phase B current transformer open</translation>
    </message>
    <message>
        <source>Восстановление трансформатора тока фазы B</source>
        <translation>Phase B current transformer restored</translation>
    </message>
    <message>
        <source>Обрыв трансформатора тока фазы C</source>
        <translation>Phase C current transformer open</translation>
    </message>
    <message>
        <source>Восстановление трансформатора тока фазы C</source>
        <translation>Phase C current transformer restored</translation>
    </message>
    <message>
        <source>Разбаланс токов - начало</source>
        <translation>Current unbalance - start</translation>
    </message>
    <message>
        <source>Разбаланс токов - окончание</source>
        <translation>Current unbalance - end</translation>
    </message>
    <message>
        <source>Замыкание трансформатора тока — начало</source>
        <translation>Current transformer short circuit — start</translation>
    </message>
    <message>
        <source>Замыкание трансформатора тока — окончание</source>
        <translation>Current transformer short circuit — end</translation>
    </message>
    <message>
        <source>Превышение тока любой фазы – начало</source>
        <translation>Overcurrent of any phase – start</translation>
    </message>
    <message>
        <source>Превышение тока любой фазы – окончание</source>
        <translation>Overcurrent of any phase – end</translation>
    </message>
    <message>
        <source>Фаза А - наличие тока при отсутствии напряжения начало</source>
        <translation>Phase A - current without voltage start</translation>
    </message>
    <message>
        <source>Фаза А - наличие тока при отсутствии напряжения окончание</source>
        <translation>Phase A - current without voltage end</translation>
    </message>
    <message>
        <source>Фаза В - наличие тока при отсутствии напряжения начало</source>
        <translation>Phase B - current without voltage start</translation>
    </message>
    <message>
        <source>Фаза В - наличие тока при отсутствии напряжения окончание</source>
        <translation>Phase B - current without voltage end</translation>
    </message>
    <message>
        <source>Фаза С - наличие тока при отсутствии напряжения начало</source>
        <translation>Phase C - current without voltage start</translation>
    </message>
    <message>
        <source>Фаза С - наличие тока при отсутствии напряжения окончание</source>
        <translation>Phase C - current without voltage end</translation>
    </message>
    <message>
        <source>Фаза А - превышение максимального тока начало</source>
        <translation>Phase A - maximum current exceeded start</translation>
    </message>
    <message>
        <source>Фаза А - превышение максимального тока окончание</source>
        <translation>Phase A - maximum current exceeded end</translation>
    </message>
    <message>
        <source>Фаза B - превышение максимального тока начало</source>
        <translation>Phase B - maximum current exceeded start</translation>
    </message>
    <message>
        <source>Фаза B - превышение максимального тока окончание</source>
        <translation>Phase B - maximum current exceeded end</translation>
    </message>
    <message>
        <source>Фаза C - превышение максимального тока начало</source>
        <translation>Phase C - maximum current exceeded start</translation>
    </message>
    <message>
        <source>Фаза C - превышение максимального тока окончание</source>
        <translation>Phase C - maximum current exceeded end</translation>
    </message>
    <message>
        <source>Наличие тока при отсутствии напряжения (обрыв нейтрали) </source>
        <translation>Current without voltage (neutral break) </translation>
    </message>
    <message>
        <source>Выключение питания счетчика</source>
        <translation>Meter power off</translation>
    </message>
    <message>
        <source>Включение питания счетчика</source>
        <translation>Meter power on</translation>
    </message>
    <message>
        <source>Выключение абонента дистанционное</source>
        <translation>Consumer switched off remotely</translation>
    </message>
    <message>
        <source>Включение абонента дистанционное</source>
        <translation>Consumer switched on remotely</translation>
    </message>
    <message>
        <source>Получение разрешения на включение абоненту</source>
        <translation>Switch-on permission given to the consumer</translation>
    </message>
    <message>
        <source>Выключение реле нагрузки абонентом</source>
        <translation>Load relay switched off by the consumer</translation>
    </message>
    <message>
        <source>Включение реле нагрузки абонентом</source>
        <translation>Load relay switched on by the consumer</translation>
    </message>
    <message>
        <source>Выключение локальное по превышению лимита мощности</source>
        <translation>Local switch-off: power limit exceeded</translation>
    </message>
    <message>
        <source>Выключение локальное по превышению максимального тока</source>
        <translation>Local switch-off: maximum current exceeded</translation>
    </message>
    <message>
        <source>Выключение локальное при воздействии магнитного поля</source>
        <translation>Local switch-off: magnetic field</translation>
    </message>
    <message>
        <source>Выключение локальное по превышению напряжения</source>
        <translation>Local switch-off: overvoltage</translation>
    </message>
    <message>
        <source>Включение локальное при возвращение напряжения в норму</source>
        <translation>Local switch-on: voltage back to normal</translation>
    </message>
    <message>
        <source>Выключение локальное по наличию тока при отсутствии напряжения</source>
        <translation>Local switch-off: current without voltage</translation>
    </message>
    <message>
        <source>Выключение локальное по разбалансу токов</source>
        <translation>Local switch-off: current unbalance</translation>
    </message>
    <message>
        <source>Выключение локальное по температуре</source>
        <translation>Local switch-off: temperature</translation>
    </message>
    <message>
        <source>Включение резервного питания</source>
        <translation>Backup power on</translation>
    </message>
    <message>
        <source>Отключение резервного питания</source>
        <translation>Backup power off</translation>
    </message>
    <message>
        <source>Включение локальное по времени</source>
        <translation>Local switch-on by time</translation>
    </message>
    <message>
        <source>Выключение реле при превышении лимитов энергии по тарифам</source>
        <translation>Relay switched off: tariff energy limits exceeded</translation>
    </message>
    <message>
        <source>Включение реле после выключения по причине превышения активной мощности</source>
        <translation>Relay switched on after a switch-off for active power exceeded</translation>
    </message>
    <message>
        <source>Включение реле после выключения по причине превышения тока</source>
        <translation>Relay switched on after a switch-off for overcurrent</translation>
    </message>
    <message>
        <source>Включение реле после выключения по причине превышения небаланса токов</source>
        <translation>Relay switched on after a switch-off for current unbalance</translation>
    </message>
    <message>
        <source>Включение реле после возвращения температуры в норму</source>
        <translation>Relay switched on after the temperature came back to normal</translation>
    </message>
    <message>
        <source>Включение реле после возвращения магнитного поля в норму</source>
        <translation>Relay switched on after the magnetic field came back to normal</translation>
    </message>
    <message>
        <source>Выключение локальное при вскрытии клеммной колодки или корпуса</source>
        <translation>Local switch-off: terminal block or case opened</translation>
    </message>
    <message>
        <source>Изменение адреса или скорости обмена RS-485-1</source>
        <translation>RS-485-1 address or baud rate changed</translation>
    </message>
    <message>
        <source>Изменение адреса или скорости обмена RS-485-2</source>
        <translation>RS-485-2 address or baud rate changed</translation>
    </message>
    <message>
        <source>Установка времени</source>
        <translation>Time set</translation>
    </message>
    <message>
        <source>Изменение параметров перехода на летнее время</source>
        <translation>Summer time parameters changed</translation>
    </message>
    <message>
        <source>Изменение сезонного профиля тарифного расписания (ТР)</source>
        <translation>Season profile of the tariff schedule (TS) changed</translation>
    </message>
    <message>
        <source>Изменение недельного профиля ТР</source>
        <translation>Week profile of the TS changed</translation>
    </message>
    <message>
        <source>Изменение суточного профиля ТР</source>
        <translation>Day profile of the TS changed</translation>
    </message>
    <message>
        <source>Изменение даты активации ТР</source>
        <translation>TS activation date changed</translation>
    </message>
    <message>
        <source>Активация ТР</source>
        <translation>TS activated</translation>
    </message>
    <message>
        <source>Изменение расчетного дня/часа (РДЧ)</source>
        <translation>Billing day/hour changed</translation>
    </message>
    <message>
        <source>Изменение режима индикации (параметры)</source>
        <translation>Display mode changed (parameters)</translation>
    </message>
    <message>
        <source>Изменение режима индикации (автопереключение)</source>
        <translation>Display mode changed (auto scroll)</translation>
    </message>
    <message>
        <source>Изменение пароля низкой секретности (на чтение)</source>
        <translation>Low security (read) password changed</translation>
    </message>
    <message>
        <source>Изменение пароля высокой секретности (на запись)</source>
        <translation>High security (write) password changed</translation>
    </message>
    <message>
        <source>Изменение данных точки учета </source>
        <translation>Metering point data changed </translation>
    </message>
    <message>
        <source>Изменение коэффициента трансформации по току</source>
        <translation>Current transformation ratio changed</translation>
    </message>
    <message>
        <source>Изменение коэффициента трансформации по напряжению</source>
        <translation>Voltage transformation ratio changed</translation>
    </message>
    <message>
        <source>Изменение параметров линии для вычисления потерь в ЛЭП</source>
        <translation>Line parameters for power line loss calculation changed</translation>
    </message>
    <message>
        <source>Изменение лимита мощности для отключения</source>
        <translation>Power limit for switch-off changed</translation>
    </message>
    <message>
        <source>Изменение интервала времени на отключение по мощности</source>
        <translation>Time to switch off on power changed</translation>
    </message>
    <message>
        <source>Изменение интервала времени на отключение по превышению максимального тока</source>
        <translation>Time to switch off on maximum current changed</translation>
    </message>
    <message>
        <source>Изменение интервала времени на отключение по максимальному напряжению</source>
        <translation>Time to switch off on maximum voltage changed</translation>
    </message>
    <message>
        <source>Изменение интервала времени на отключение по воздействию магнитного поля</source>
        <translation>Time to switch off on magnetic field changed</translation>
    </message>
    <message>
        <source>Изменение порога для фиксации перерыва в питании</source>
        <translation>Power interruption threshold changed</translation>
    </message>
    <message>
        <source>Изменение порога для фиксации перенапряжения</source>
        <translation>Overvoltage threshold changed</translation>
    </message>
    <message>
        <source>Изменение порога для фиксации провала напряжения</source>
        <translation>Voltage dip threshold changed</translation>
    </message>
    <message>
        <source>Изменение порога для фиксации превышения тангенса</source>
        <translation>Tangent threshold changed</translation>
    </message>
    <message>
        <source>Изменение порога для фиксации  коэффициента несимметрии напряжений</source>
        <translation>Voltage unbalance factor threshold changed</translation>
    </message>
    <message>
        <source>Изменение согласованного напряжения</source>
        <translation>Declared voltage changed</translation>
    </message>
    <message>
        <source>Изменение интервала интегрирования пиковой мощности</source>
        <translation>Peak power integration period changed</translation>
    </message>
    <message>
        <source>Изменение периода захвата профиля 1</source>
        <translation>Profile 1 capture period changed</translation>
    </message>
    <message>
        <source>Изменение периода захвата профиля 2</source>
        <translation>Profile 2 capture period changed</translation>
    </message>
    <message>
        <source>Изменение режима подсветки LCD</source>
        <translation>LCD backlight mode changed</translation>
    </message>
    <message>
        <source>Изменение режима телеметрии</source>
        <translation>Telemetry mode changed</translation>
    </message>
    <message>
        <source>Очистка месячного журнала</source>
        <translation>Monthly journal cleared</translation>
    </message>
    <message>
        <source>Очистка суточного журнала</source>
        <translation>Daily journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала напряжения</source>
        <translation>Voltage journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала тока</source>
        <translation>Current journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала вкл/выкл</source>
        <translation>On/off journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала внешних воздействий</source>
        <translation>External influence journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала соединений</source>
        <translation>Connection journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала несанкционированного доступа</source>
        <translation>Unauthorised access journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала качества сети</source>
        <translation>Power quality journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала тангенса</source>
        <translation>Tangent journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала входов/выходов</source>
        <translation>Inputs/outputs journal cleared</translation>
    </message>
    <message>
        <source>Очистка профиля 1</source>
        <translation>Profile 1 cleared</translation>
    </message>
    <message>
        <source>Очистка профиля 2</source>
        <translation>Profile 2 cleared</translation>
    </message>
    <message>
        <source>Очистка профиля 3</source>
        <translation>Profile 3 cleared</translation>
    </message>
    <message>
        <source>Изменение таблицы специальных дней</source>
        <translation>Special days table changed</translation>
    </message>
    <message>
        <source>Изменение режима управления реле</source>
        <translation>Relay control mode changed</translation>
    </message>
    <message>
        <source>Фиксация показаний в месячном журнале</source>
        <translation>Readings fixed in the monthly journal</translation>
    </message>
    <message>
        <source>Изменение режима инициативного выхода</source>
        <translation>Push output mode changed</translation>
    </message>
    <message>
        <source>Изменение одноадресного ключа шифрования для низкой секретности</source>
        <translation>Low security unicast encryption key changed</translation>
    </message>
    <message>
        <source>Изменение широковещательного ключа шифрования для низкой секретности</source>
        <translation>Low security broadcast encryption key changed</translation>
    </message>
    <message>
        <source>Изменение одноадресного ключа шифрования для высокой секретности</source>
        <translation>High security unicast encryption key changed</translation>
    </message>
    <message>
        <source>Изменение широковещательного ключа шифрования для высокой секретности</source>
        <translation>High security broadcast encryption key changed</translation>
    </message>
    <message>
        <source>Изменение ключа аутентификации для высокой секретности</source>
        <translation>High security authentication key changed</translation>
    </message>
    <message>
        <source>Изменение мастер-ключа</source>
        <translation>Master key changed</translation>
    </message>
    <message>
        <source>Изменение уровня безопасности для низкой секретности</source>
        <translation>Low security level changed</translation>
    </message>
    <message>
        <source>Изменение номера дистанционного дисплея</source>
        <translation>Remote display number changed</translation>
    </message>
    <message>
        <source>Изменение режима учета активной энергии</source>
        <translation>Active energy metering mode changed</translation>
    </message>
    <message>
        <source>Установка времени по GPS/ГЛОНАСС</source>
        <translation>Time set by GPS/GLONASS</translation>
    </message>
    <message>
        <source>Изменение режима отключения по обрыву нейтрали</source>
        <translation>Neutral break switch-off mode changed</translation>
    </message>
    <message>
        <source>Обновление ПО</source>
        <translation>Software update</translation>
    </message>
    <message>
        <source>Изменение режима отключения по разбалансу токов</source>
        <translation>Current unbalance switch-off mode changed</translation>
    </message>
    <message>
        <source>Изменение режима отключения по температуре</source>
        <translation>Temperature switch-off mode changed</translation>
    </message>
    <message>
        <source>Коррекция времени</source>
        <translation>Time correction</translation>
    </message>
    <message>
        <source>Очистка флагов инициативного выхода</source>
        <translation>Push output flags cleared</translation>
    </message>
    <message>
        <source>Изменение таймаута для HDLC соединения</source>
        <translation>HDLC connection timeout changed</translation>
    </message>
    <message>
        <source>Изменение часов больших нагрузок</source>
        <translation>Peak load hours changed</translation>
    </message>
    <message>
        <source>Изменение часов контроля максимума</source>
        <translation>Maximum control hours changed</translation>
    </message>
    <message>
        <source>Изменение схемы подключения</source>
        <translation>Wiring diagram changed</translation>
    </message>
    <message>
        <source>Начало изменения времени</source>
        <translation>Start of time change</translation>
    </message>
    <message>
        <source>Изменение настройки активного коммуникационного профиля для портов связи</source>
        <translation>Active communication profile of the ports changed</translation>
    </message>
    <message>
        <source>Очистка журнала качества сети за расчетный период</source>
        <translation>Power quality journal for the billing period cleared</translation>
    </message>
    <message>
        <source>Изменение порогового значения отклонения частоты</source>
        <translation>Frequency deviation threshold changed</translation>
    </message>
    <message>
        <source>Изменение порогового значения контроля активной мощности на интервале интегрирования</source>
        <translation>Active power control threshold for the integration period changed</translation>
    </message>
    <message>
        <source>Изменение порогового значения контроля активной мощности на интервале интегрирования в часы пиковых нагрузок</source>
        <translation>Active power control threshold for the integration period in peak load hours changed</translation>
    </message>
    <message>
        <source>Очистка журнала выхода тангенса за порог на интервале интегрирования</source>
        <translation>Journal of tangent over threshold in the integration period cleared</translation>
    </message>
    <message>
        <source>Очистка журнала коррекции времени</source>
        <translation>Time correction journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала контроля мощности</source>
        <translation>Power control journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала батареи</source>
        <translation>Battery journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала контроля блокиратора реле нагрузки</source>
        <translation>Load relay blocker journal cleared</translation>
    </message>
    <message>
        <source>Очистка журнала телесигнализации</source>
        <translation>Telesignalling journal cleared</translation>
    </message>
    <message>
        <source>Изменение уровня лимита по току</source>
        <translation>Current limit level changed</translation>
    </message>
    <message>
        <source>Изменение уровня лимита по напряжению</source>
        <translation>Voltage limit level changed</translation>
    </message>
    <message>
        <source>Номер аварийного тарифа</source>
        <translation>Emergency tariff number</translation>
    </message>
    <message>
        <source>Условие выдачи Push для 0.0.25.9.0.255</source>
        <translation>Push condition for 0.0.25.9.0.255</translation>
    </message>
    <message>
        <source>Условие выдачи Push для 0.1.25.9.0.255</source>
        <translation>Push condition for 0.1.25.9.0.255</translation>
    </message>
    <message>
        <source>Условие выдачи Push для 0.2.25.9.0.255</source>
        <translation>Push condition for 0.2.25.9.0.255</translation>
    </message>
    <message>
        <source>Изменение настроек фильтра инициативного выхода</source>
        <translation>Push output filter settings changed</translation>
    </message>
    <message>
        <source>Изменение настроек инициативного выхода №2</source>
        <translation>Push output No. 2 settings changed</translation>
    </message>
    <message>
        <source>Изменение настроек инициативного выхода №3</source>
        <translation>Push output No. 3 settings changed</translation>
    </message>
    <message>
        <source>Магнитное поле - начало</source>
        <translation>Magnetic field - start</translation>
    </message>
    <message>
        <source>Магнитное поле - окончание</source>
        <translation>Magnetic field - end</translation>
    </message>
    <message>
        <source>Срабатывание электронной пломбы крышки клеммников начало (открытие)</source>
        <translation>Terminal cover electronic seal triggered, start (opened)</translation>
    </message>
    <message>
        <source>Срабатывание электронной пломбы корпуса начало (открытие)</source>
        <translation>Case electronic seal triggered, start (opened)</translation>
    </message>
    <message>
        <source>Воздействие ВЧ поля - начало</source>
        <translation>HF field influence - start</translation>
    </message>
    <message>
        <source>Воздействие ВЧ поля - окончание</source>
        <translation>HF field influence - end</translation>
    </message>
    <message>
        <source>Срабатывание электронной пломбы крышки клеммников окончание (закрытие)</source>
        <translation>Terminal cover electronic seal triggered, end (closed)</translation>
    </message>
    <message>
        <source>Срабатывание электронной пломбы корпуса окончание (закрытие)</source>
        <translation>Case electronic seal triggered, end (closed)</translation>
    </message>
    <message>
        <source>Разорвано соединение (интерфейс)</source>
        <translation>Connection broken (interface)</translation>
    </message>
    <message>
        <source>Установлено соединение (интерфейс)</source>
        <translation>Connection established (interface)</translation>
    </message>
    <message>
        <source>Попытка несанкционированного доступа (интерфейс)</source>
        <translation>Unauthorised access attempt (interface)</translation>
    </message>
    <message>
        <source>Нарушение требований протокола</source>
        <translation>Protocol violation</translation>
    </message>
    <message>
        <source>Блокировка по превышению количества неправильных паролей</source>
        <translation>Blocked after too many wrong passwords</translation>
    </message>
    <message>
        <source>Инициализация счетчика</source>
        <translation>Meter initialisation</translation>
    </message>
    <message>
        <source>Измерительный блок — ошибка</source>
        <translation>Measuring unit — error</translation>
    </message>
    <message>
        <source>Измерительный блок — норма</source>
        <translation>Measuring unit — normal</translation>
    </message>
    <message>
        <source>Вычислительный блок — ошибка</source>
        <translation>Computing unit — error</translation>
    </message>
    <message>
        <source>Часы реального времени — ошибка</source>
        <translation>Real-time clock — error</translation>
    </message>
    <message>
        <source>Часы реального времени — норма</source>
        <translation>Real-time clock — normal</translation>
    </message>
    <message>
        <source>Блок питания - ошибка</source>
        <translation>Power supply - error</translation>
    </message>
    <message>
        <source>Блок питания - норма</source>
        <translation>Power supply - normal</translation>
    </message>
    <message>
        <source>Дисплей — ошибка</source>
        <translation>Display — error</translation>
    </message>
    <message>
        <source>Дисплей — норма</source>
        <translation>Display — normal</translation>
    </message>
    <message>
        <source>Блок памяти — ошибка</source>
        <translation>Memory unit — error</translation>
    </message>
    <message>
        <source>Блок памяти - норма</source>
        <translation>Memory unit - normal</translation>
    </message>
    <message>
        <source>Реле нагрузки - ошибка</source>
        <translation>Load relay - error</translation>
    </message>
    <message>
        <source>Превышение установленного порога - начало</source>
        <translation>Set threshold exceeded - start</translation>
    </message>
    <message>
        <source>Превышение установленного порога - окончание</source>
        <translation>Set threshold exceeded - end</translation>
    </message>
    <message>
        <source>Блокировка отключена</source>
        <translation>Blocking off</translation>
    </message>
    <message>
        <source>Блокировка введена</source>
        <translation>Blocking on</translation>
    </message>
    <message>
        <source>Выключение локальное при вскрытии клеммной крышки или корпуса</source>
        <translation>Local switch-off: terminal cover or case opened</translation>
    </message>
    <message>
        <source>Блок памяти данных — ошибка</source>
        <translation>Data memory unit — error</translation>
    </message>
    <message>
        <source>Блок памяти данных - норма</source>
        <translation>Data memory unit - normal</translation>
    </message>
    <message>
        <source>Неизвестное событие. Код: </source>
        <translation>Unknown event. Code: </translation>
    </message>
</context>
<context>
    <name>RadioBtnSerial</name>
    <message>
        <source>Последовательный порт</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>Оптический порт</source>
        <translation>Optical port</translation>
    </message>
    <message>
        <source>Прочие</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>1.5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>NoParity</source>
        <translation>NoParity</translation>
    </message>
    <message>
        <source>EvenParity</source>
        <translation>EvenParity</translation>
    </message>
    <message>
        <source>OddParity</source>
        <translation>OddParity</translation>
    </message>
    <message>
        <source>SpaceParity</source>
        <translation>SpaceParity</translation>
    </message>
    <message>
        <source>MarkParity</source>
        <translation>MarkParity</translation>
    </message>
    <message>
        <source>Тип адаптера:</source>
        <translation>Adapter type:</translation>
    </message>
    <message>
        <source>Стоп биты:</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>Бит чётности:</source>
        <translation>Parity bit:</translation>
    </message>
</context>
<context>
    <name>RadioBtnServerLumo</name>
    <message>
        <source>Сервер Lumo</source>
        <translation>Lumo server</translation>
    </message>
</context>
<context>
    <name>RadioBtnUSB_Modem</name>
    <message>
        <source>USB-модем</source>
        <translation>USB modem</translation>
    </message>
    <message>
        <source>Поиск счетчиков</source>
        <translation>Meter search</translation>
    </message>
    <message>
        <source>Конфигратор списка счетчиков</source>
        <translation>Meter list configurator</translation>
    </message>
    <message>
        <source>Lumov5</source>
        <translation>Lumov5</translation>
    </message>
    <message>
        <source>Vavoz4 тип1</source>
        <translation>Vavoz4 type 1</translation>
    </message>
    <message>
        <source>Vavoz4 тип2</source>
        <translation>Vavoz4 type 2</translation>
    </message>
    <message>
        <source>Vavoz4 тип2 группа</source>
        <translation>Vavoz4 type 2 group</translation>
    </message>
</context>
<context>
    <name>RadioBtn_TCP</name>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
</context>
<context>
    <name>RadioFastDL_HDLC_Connector</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не могу открыть порт</source>
        <translation>Cannot open the port</translation>
    </message>
    <message>
        <source>Нет связи со счётчиком. Проверьте, включён ли в счётчике период ближней связи.</source>
        <translation>No connection with the meter. Check that the meter&apos;s near connection period is on.</translation>
    </message>
</context>
<context>
    <name>RemoteDisplayWidget</name>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Привязать</source>
        <translation>Bind</translation>
    </message>
    <message>
        <source>Номер счетчика</source>
        <translation>Meter number</translation>
    </message>
    <message>
        <source>Информация о дисплее</source>
        <translation>Display information</translation>
    </message>
    <message>
        <source>Серийный номер дисплея</source>
        <translation>Display serial number</translation>
    </message>
    <message>
        <source>Привязанный номер счетчика</source>
        <translation>Bound meter number</translation>
    </message>
    <message>
        <source>Не выбран номер счетчика</source>
        <translation>No meter number chosen</translation>
    </message>
    <message>
        <source>Выберите номер счетчика</source>
        <translation>Choose the meter number</translation>
    </message>
    <message>
        <source>Нет данных от дисплея</source>
        <translation>No data from the display</translation>
    </message>
    <message>
        <source>Дисплей не ответил. Проверьте подключение к дисплею.</source>
        <translation>The display did not answer. Check the connection to the display.</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Не найден ключ для счетчика </source>
        <translation>No key found for meter </translation>
    </message>
    <message>
        <source>Счетчик привязан</source>
        <translation>Meter bound</translation>
    </message>
    <message>
        <source>Дисплей не сообщил серийный номер (попыток: %1).</source>
        <translation>The display did not report its serial number (attempts: %1).</translation>
    </message>
    <message>
        <source>Ошибка привязки</source>
        <translation>Binding error</translation>
    </message>
    <message>
        <source>привязка дисплея к счётчику %1</source>
        <translation>binding the display to meter %1</translation>
    </message>
</context>
<context>
    <name>RequestError</name>
    <message>
        <source>Ошибка запроса к ПУ</source>
        <translation>Meter request error</translation>
    </message>
    <message>
        <source>Код ошибки: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>Ошибка: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Запрос не отправлен</source>
        <translation>Request not sent</translation>
    </message>
</context>
<context>
    <name>SIM_Settings</name>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>LTE</source>
        <translation>LTE</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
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
        <source>Тип авторизации</source>
        <translation>Authorisation type</translation>
    </message>
    <message>
        <source>Выбор сети</source>
        <translation>Network choice</translation>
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
    <name>SchedulerWgt</name>
    <message>
        <source>Таймер </source>
        <translation>Timer </translation>
    </message>
    <message>
        <source>Сейчас</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>Turn on</translation>
    </message>
    <message>
        <source>Выключить</source>
        <translation>Turn off</translation>
    </message>
    <message>
        <source>Дата активации</source>
        <translation>Activation date</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Сколько длится (сек)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Интервал (сек)</source>
        <translation>Interval (s)</translation>
    </message>
</context>
<context>
    <name>SchedulersWgt</name>
    <message>
        <source>Таймеры управления реле</source>
        <translation>Relay control timers</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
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
    <name>SerialOpto_RS485_DongleConnector</name>
    <message>
        <source>Устройство не найдено: </source>
        <translation>Device not found: </translation>
    </message>
    <message>
        <source>Ошибка доступа к устройству: </source>
        <translation>Device access error: </translation>
    </message>
    <message>
        <source>Устройство уже открыто. Ошибка открытия устройства: </source>
        <translation>The device is already open. Error opening the device: </translation>
    </message>
    <message>
        <source>Ошибка записи в устройство: </source>
        <translation>Error writing to the device: </translation>
    </message>
    <message>
        <source>Ошибка чтения из устройства: </source>
        <translation>Error reading from the device: </translation>
    </message>
    <message>
        <source>Устройство стало недоступным: </source>
        <translation>The device became unavailable: </translation>
    </message>
    <message>
        <source>Действие с устройством не поддерживается или запрещено: </source>
        <translation>The action is not supported or not allowed by the device: </translation>
    </message>
    <message>
        <source>Неизвестная ошибка устройства: </source>
        <translation>Unknown device error: </translation>
    </message>
    <message>
        <source>Ошибка устройстова по таймауту: </source>
        <translation>Device timeout error: </translation>
    </message>
    <message>
        <source>Ошибка открытия устройства: </source>
        <translation>Error opening the device: </translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не могу открыть порт</source>
        <translation>Cannot open the port</translation>
    </message>
</context>
<context>
    <name>Settings2GExtModule</name>
    <message>
        <source>Режим обмена</source>
        <translation>Exchange mode</translation>
    </message>
    <message>
        <source>Тип авторизации</source>
        <translation>Authorisation type</translation>
    </message>
    <message>
        <source>Используемая SIM-карта</source>
        <translation>SIM card in use</translation>
    </message>
    <message>
        <source>Используемая антенна</source>
        <translation>Antenna in use</translation>
    </message>
    <message>
        <source>Тип соединения</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Выбор сети</source>
        <translation>Network choice</translation>
    </message>
    <message>
        <source>Период отправки хартбита, минут: </source>
        <translation>Heartbeat period, minutes: </translation>
    </message>
    <message>
        <source>TCP-сервер</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>TCP-клиент</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>Lumo-стандартный</source>
        <translation>Lumo standard</translation>
    </message>
    <message>
        <source>Lumo-ускоренный</source>
        <translation>Lumo accelerated</translation>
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
    <name>SpinBoxReading</name>
    <message>
        <source>не прочитано</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>вне диапазона: %1</source>
        <translation>out of range: %1</translation>
    </message>
</context>
<context>
    <name>SpodesEventLogModel</name>
    <message>
        <source>№ п./п</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Код события</source>
        <translation>Event code</translation>
    </message>
    <message>
        <source>Время ПУ</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Время работы (сек)</source>
        <translation>Operating time (s)</translation>
    </message>
    <message>
        <source>Длительность
 провала/перенапряжения (сек)</source>
        <translation>Duration of
 dip/overvoltage (s)</translation>
    </message>
    <message>
        <source>Напряжение в момент
формирования события (В)</source>
        <translation>Voltage at the moment
of the event (V)</translation>
    </message>
    <message>
        <source>Достигнутый
максимум/минимум</source>
        <translation>Maximum/minimum
reached</translation>
    </message>
    <message>
        <source>Номер канала
(интерфейс)</source>
        <translation>Channel number
(interface)</translation>
    </message>
    <message>
        <source>Адрес (клиента)</source>
        <translation>Address (of the client)</translation>
    </message>
    <message>
        <source>Статус качества сети</source>
        <translation>Power quality status</translation>
    </message>
    <message>
        <source>Блокировка реле нагрузки</source>
        <translation>Load relay blocking</translation>
    </message>
</context>
<context>
    <name>TCP_HDLC_Connector</name>
    <message>
        <source>узел отказал в соединении</source>
        <translation>the host refused the connection</translation>
    </message>
    <message>
        <source>удалённый узел закрыл соединение</source>
        <translation>the remote host closed the connection</translation>
    </message>
    <message>
        <source>узел не найден</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>нет доступа к сокету</source>
        <translation>no access to the socket</translation>
    </message>
    <message>
        <source>недостаточно ресурсов для сокета</source>
        <translation>not enough resources for the socket</translation>
    </message>
    <message>
        <source>время ожидания соединения истекло</source>
        <translation>the connection timed out</translation>
    </message>
    <message>
        <source>ошибка сети</source>
        <translation>network error</translation>
    </message>
    <message>
        <source>адрес уже используется</source>
        <translation>the address is already in use</translation>
    </message>
    <message>
        <source>адрес недоступен на этом компьютере</source>
        <translation>the address is not available on this computer</translation>
    </message>
    <message>
        <source>действие не поддерживается системой</source>
        <translation>the operation is not supported by the system</translation>
    </message>
    <message>
        <source>прокси-сервер отказал в соединении</source>
        <translation>the proxy refused the connection</translation>
    </message>
    <message>
        <source>прокси-сервер закрыл соединение</source>
        <translation>the proxy closed the connection</translation>
    </message>
    <message>
        <source>прокси-сервер не найден</source>
        <translation>proxy not found</translation>
    </message>
    <message>
        <source>временная ошибка сети</source>
        <translation>temporary network error</translation>
    </message>
    <message>
        <source>действие невозможно в текущем состоянии сокета</source>
        <translation>the operation is not possible in the socket&apos;s state</translation>
    </message>
    <message>
        <source>ошибка сокета %1</source>
        <translation>socket error %1</translation>
    </message>
    <message>
        <source>Ошибка подключения по TCP: %1</source>
        <translation>TCP connection error: %1</translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation>Error: %1</translation>
    </message>
</context>
<context>
    <name>TModel</name>
    <message>
        <source>№ профиля\часы</source>
        <translation>Profile No.\hours</translation>
    </message>
</context>
<context>
    <name>TModel_PDU_Recieve</name>
    <message>
        <source>Счетчик</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>Профиль</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Индекс</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Время счетчика</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Активная энергия
к потребителю
по сумме фаз и тарифов</source>
        <translation>Active energy
to the consumer
sum of phases and tariffs</translation>
    </message>
    <message>
        <source>Активная энергия
от потребителя
по сумме фаз и тарифов</source>
        <translation>Active energy
from the consumer
sum of phases and tariffs</translation>
    </message>
    <message>
        <source>Реактивная энергия
к потребителю
по сумме фаз и тарифов</source>
        <translation>Reactive energy
to the consumer
sum of phases and tariffs</translation>
    </message>
    <message>
        <source>Реактивная энергия
от потребителя
по сумме фаз и тарифов</source>
        <translation>Reactive energy
from the consumer
sum of phases and tariffs</translation>
    </message>
    <message>
        <source>Импорт активной энергии
за период записи</source>
        <translation>Active energy import
in the recording period</translation>
    </message>
    <message>
        <source>Экспорт активной энергии
за период записи</source>
        <translation>Active energy export
in the recording period</translation>
    </message>
    <message>
        <source>Реактивная энергия,
за период записи (импорт)</source>
        <translation>Reactive energy
in the recording period (import)</translation>
    </message>
    <message>
        <source>Реактивная энергия,
за период записи (экспорт)</source>
        <translation>Reactive energy
in the recording period (export)</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 1 тарифу</source>
        <translation>Active energy,
import, tariff 1</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 2 тарифу</source>
        <translation>Active energy,
import, tariff 2</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 3 тарифу</source>
        <translation>Active energy,
import, tariff 3</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 4 тарифу</source>
        <translation>Active energy,
import, tariff 4</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 5 тарифу</source>
        <translation>Active energy,
import, tariff 5</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 6 тарифу</source>
        <translation>Active energy,
import, tariff 6</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 7 тарифу</source>
        <translation>Active energy,
import, tariff 7</translation>
    </message>
    <message>
        <source>Активная энергия,
импорт по 8 тарифу</source>
        <translation>Active energy,
import, tariff 8</translation>
    </message>
    <message>
        <source>Активная энергия,
экспорт по 1 тарифу</source>
        <translation>Active energy,
export, tariff 1</translation>
    </message>
    <message>
        <source>Активная энергия,
экспорт по 2 тарифу</source>
        <translation>Active energy,
export, tariff 2</translation>
    </message>
    <message>
        <source>Активная энергия,
экспорт по 3 тарифу</source>
        <translation>Active energy,
export, tariff 3</translation>
    </message>
    <message>
        <source>Активная энергия,
экспорт по 4 тарифу</source>
        <translation>Active energy,
export, tariff 4</translation>
    </message>
    <message>
        <source>Реактивная энергия,
импорт по 1 тарифу</source>
        <translation>Reactive energy,
import, tariff 1</translation>
    </message>
    <message>
        <source>Реактивная энергия,
импорт по 2 тарифу</source>
        <translation>Reactive energy,
import, tariff 2</translation>
    </message>
    <message>
        <source>Реактивная энергия,
импорт по 3 тарифу</source>
        <translation>Reactive energy,
import, tariff 3</translation>
    </message>
    <message>
        <source>Реактивная энергия,
импорт по 4 тарифу</source>
        <translation>Reactive energy,
import, tariff 4</translation>
    </message>
    <message>
        <source>Реактивная энергия,
экспорт по 1 тарифу</source>
        <translation>Reactive energy,
export, tariff 1</translation>
    </message>
    <message>
        <source>Реактивная энергия,
экспорт по 2 тарифу</source>
        <translation>Reactive energy,
export, tariff 2</translation>
    </message>
    <message>
        <source>Реактивная энергия,
экспорт по 3 тарифу</source>
        <translation>Reactive energy,
export, tariff 3</translation>
    </message>
    <message>
        <source>Реактивная энергия,
экспорт по 4 тарифу</source>
        <translation>Reactive energy,
export, tariff 4</translation>
    </message>
    <message>
        <source>Максимальная мощность
на расчётном периоде</source>
        <translation>Maximum power
in the billing period</translation>
    </message>
    <message>
        <source>Коэффициент реактивной мощности
Максимальное значение
на интервале интегрирования 2
за расчетный период</source>
        <translation>Reactive power factor
Maximum value
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Минимальное значение
полной мощности
на интервале интегрирования 2
за расчетный период</source>
        <translation>Minimum value
of apparent power
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Максимальное значение
полной мощности
на интервале интегрирования 2
за расчетный период</source>
        <translation>Maximum value
of apparent power
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Минимальное значение
активной мощности
на интервале интегрирования 2
за расчетный период</source>
        <translation>Minimum value
of active power
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Максимальное значение
активной мощности
на интервале интегрирования 2
 за расчетный период</source>
        <translation>Maximum value
of active power
in integration period 2
 in the billing period</translation>
    </message>
    <message>
        <source>Минимальное значение
реактивной мощности
на интервале интегрирования 2
за расчетный период</source>
        <translation>Minimum value
of reactive power
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Максимальное значение
реактивной мощности
на интервале интегрирования 2
за расчетный период</source>
        <translation>Maximum value
of reactive power
in integration period 2
in the billing period</translation>
    </message>
    <message>
        <source>Усредненное за месяц
 суточное значение
максимальной активной мощности
на интервале интегрирования 2</source>
        <translation>Monthly average
 of the daily value
of maximum active power
in integration period 2</translation>
    </message>
    <message>
        <source>Усредненное за месяц
суточное значение
максимальной активной мощности
на интервале интегрирования 2
в период пиковых нагрузок</source>
        <translation>Monthly average
of the daily value
of maximum active power
in integration period 2
in peak load hours</translation>
    </message>
</context>
<context>
    <name>TModel_TotalEvents</name>
    <message>
        <source>Индекс записи
в архиве</source>
        <translation>Archive
record index</translation>
    </message>
    <message>
        <source>Время работы
ПУ</source>
        <translation>Meter
operating time</translation>
    </message>
    <message>
        <source>Время ПУ</source>
        <translation>Meter time</translation>
    </message>
    <message>
        <source>Напряжение
в момент
формирования
события (В)</source>
        <translation>Voltage
at the
event
(V)</translation>
    </message>
    <message>
        <source>Достигнутый
максимум/минимум</source>
        <translation>Maximum/minimum
reached</translation>
    </message>
    <message>
        <source>События U</source>
        <translation>U events</translation>
    </message>
    <message>
        <source>События I</source>
        <translation>I events</translation>
    </message>
    <message>
        <source>События вкл/выкл ПУ,
реле нагрузки</source>
        <translation>Meter on/off,
load relay events</translation>
    </message>
    <message>
        <source>События программирования
параметров счетчика</source>
        <translation>Meter parameter
programming events</translation>
    </message>
    <message>
        <source>События
внешних воздействий</source>
        <translation>External influence
events</translation>
    </message>
    <message>
        <source>Коммуникационные
события</source>
        <translation>Communication
events</translation>
    </message>
    <message>
        <source>События
контроля доступа</source>
        <translation>Access control
events</translation>
    </message>
    <message>
        <source>Журнал
самодиагностики</source>
        <translation>Self-diagnostics
journal</translation>
    </message>
    <message>
        <source>Превышение
реактивной мощности
(tg сети)</source>
        <translation>Reactive power
excess
(network tg)</translation>
    </message>
    <message>
        <source>Параметры
качества сети</source>
        <translation>Network quality
parameters</translation>
    </message>
    <message>
        <source>Коррекция времени
Новое время</source>
        <translation>Time correction
New time</translation>
    </message>
    <message>
        <source>Коррекция времени
Старое время</source>
        <translation>Time correction
Old time</translation>
    </message>
    <message>
        <source>Контроль блокиратора
реле нагрузки</source>
        <translation>Load relay
blocker control</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Дата и время захвата</source>
        <translation>Quality for the period
Capture date and time</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Суммарное время отклонения напряжения
за расчетный период (сек)</source>
        <translation>Quality for the period
Total time of voltage deviation
in the billing period (s)</translation>
    </message>
    <message>
        <source>Качество за отчетный период
Количество перенапряжений за отчетный период</source>
        <translation>Quality for the period
Number of overvoltages in the period</translation>
    </message>
</context>
<context>
    <name>TModel_log</name>
    <message>
        <source>счётчик</source>
        <translation>meter</translation>
    </message>
    <message>
        <source>   профиль   </source>
        <translation>   profile   </translation>
    </message>
    <message>
        <source>время счётчика</source>
        <translation>meter time</translation>
    </message>
    <message>
        <source>Pmax, Вт</source>
        <translation>Pmax, W</translation>
    </message>
    <message>
        <source>A+Tсум, кВт⋅ч</source>
        <translation>A+Tsum, kW⋅h</translation>
    </message>
    <message>
        <source>А+Т1, кВт⋅ч</source>
        <translation>A+T1, kW⋅h</translation>
    </message>
    <message>
        <source>А+Т2, кВт⋅ч</source>
        <translation>A+T2, kW⋅h</translation>
    </message>
    <message>
        <source>А+Т3, кВт⋅ч</source>
        <translation>A+T3, kW⋅h</translation>
    </message>
    <message>
        <source>А+Т4, кВт⋅ч</source>
        <translation>A+T4, kW⋅h</translation>
    </message>
    <message>
        <source>A-Tсум, кВт⋅ч</source>
        <translation>A-Tsum, kW⋅h</translation>
    </message>
    <message>
        <source>А-Т1, кВт⋅ч</source>
        <translation>A-T1, kW⋅h</translation>
    </message>
    <message>
        <source>А-Т2, кВт⋅ч</source>
        <translation>A-T2, kW⋅h</translation>
    </message>
    <message>
        <source>А-Т3, кВт⋅ч</source>
        <translation>A-T3, kW⋅h</translation>
    </message>
    <message>
        <source>А-Т4, кВт⋅ч</source>
        <translation>A-T4, kW⋅h</translation>
    </message>
    <message>
        <source>R+Tсум, квар⋅ч</source>
        <translation>R+Tsum, kvar⋅h</translation>
    </message>
    <message>
        <source>R+T1, квар⋅ч</source>
        <translation>R+T1, kvar⋅h</translation>
    </message>
    <message>
        <source>R+T2, квар⋅ч</source>
        <translation>R+T2, kvar⋅h</translation>
    </message>
    <message>
        <source>R+T3, квар⋅ч</source>
        <translation>R+T3, kvar⋅h</translation>
    </message>
    <message>
        <source>R+T4, квар⋅ч</source>
        <translation>R+T4, kvar⋅h</translation>
    </message>
    <message>
        <source>R-Tсум, квар⋅ч</source>
        <translation>R-Tsum, kvar⋅h</translation>
    </message>
    <message>
        <source>R-T1, квар⋅ч</source>
        <translation>R-T1, kvar⋅h</translation>
    </message>
    <message>
        <source>R-T2, квар⋅ч</source>
        <translation>R-T2, kvar⋅h</translation>
    </message>
    <message>
        <source>R-T3, квар⋅ч</source>
        <translation>R-T3, kvar⋅h</translation>
    </message>
    <message>
        <source>R-T4, квар⋅ч</source>
        <translation>R-T4, kvar⋅h</translation>
    </message>
</context>
<context>
    <name>TModel_s</name>
    <message>
        <source>ПН</source>
        <translation>MO</translation>
    </message>
    <message>
        <source>ВТ</source>
        <translation>TU</translation>
    </message>
    <message>
        <source>СР</source>
        <translation>WE</translation>
    </message>
    <message>
        <source>ЧТ</source>
        <translation>TH</translation>
    </message>
    <message>
        <source>ПТ</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>СБ</source>
        <translation>SA</translation>
    </message>
    <message>
        <source>ВС</source>
        <translation>SU</translation>
    </message>
</context>
<context>
    <name>TModel_special</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>TariffMessageDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TariffViewerWgt</name>
    <message>
        <source>Суточные профили тарифного расписания</source>
        <translation>Day profiles of the tariff schedule</translation>
    </message>
    <message>
        <source>Сезонный недельный профиль тарифного расписания</source>
        <translation>Seasonal week profile of the tariff schedule</translation>
    </message>
    <message>
        <source>Тарифное расписание особых дат</source>
        <translation>Tariff schedule of special days</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Поля не должны быть пустыми. Существующих профилей может быть не более 64.</source>
        <translation>The fields must not be empty. There can be at most 64 profiles.</translation>
    </message>
    <message>
        <source>Поле не должно быть пустым. Существующих профилей может быть не более 64.</source>
        <translation>The field must not be empty. There can be at most 64 profiles.</translation>
    </message>
    <message>
        <source>Ошибка в недельном профиле сезона %1: не у всех дней недели есть суточный профиль. Проверьте корректность тарифного расписания.</source>
        <translation>Error in the week profile of season %1: not every day of the week has a day profile. Check the tariff schedule.</translation>
    </message>
    <message>
        <source>Ошибка в недельном профиле сезона %1: у сезона нет недельного профиля. Задайте суточный профиль каждому дню недели.</source>
        <translation>Error in the week profile of season %1: the season has no week profile. Give every day of the week a day profile.</translation>
    </message>
    <message>
        <source>Сезон %1 не удалён: в тарифном расписании должен остаться хотя бы один сезон. Добавьте другой сезон, затем удалите этот.</source>
        <translation>Season %1 was not removed: the tariff schedule must keep at least one season. Add another season, then remove this one.</translation>
    </message>
    <message>
        <source>сезон %1: недельного профиля %2 нет в ПУ</source>
        <translation>season %1: the meter has no week profile %2</translation>
    </message>
    <message>
        <source>сезон %1: в недельном профиле %2 нет всех суточных профилей</source>
        <translation>season %1: week profile %2 lacks some of its day profiles</translation>
    </message>
    <message>
        <source>недельный профиль %1 не относится ни к одному сезону</source>
        <translation>week profile %1 belongs to no season</translation>
    </message>
</context>
<context>
    <name>UpdateZULWgt</name>
    <message>
        <source>Обновить прошивку</source>
        <translation>Update the firmware</translation>
    </message>
    <message>
        <source>Выбор прошивки роутера</source>
        <translation>Router firmware choice</translation>
    </message>
    <message>
        <source>Выбран файл: </source>
        <translation>File chosen: </translation>
    </message>
</context>
<context>
    <name>WidgetDisplayScanner</name>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Начать поиск</source>
        <translation>Start the search</translation>
    </message>
    <message>
        <source>Остановить поиск</source>
        <translation>Stop the search</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Установить соединение с ПУ</source>
        <translation>Connect to the meter</translation>
    </message>
    <message>
        <source>Поиск ПУ</source>
        <translation>Meter search</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Поиск остановлен</source>
        <translation>Search stopped</translation>
    </message>
    <message>
        <source>Найденные ПУ</source>
        <translation>Meters found</translation>
    </message>
    <message>
        <source>Идет поиск ПУ...</source>
        <translation>Searching for meters...</translation>
    </message>
    <message>
        <source>Выберите только один номер ПУ</source>
        <translation>Choose one meter number only</translation>
    </message>
    <message>
        <source>Не найден ключ для ПУ </source>
        <translation>No key found for meter </translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Нет данных от дисплея</source>
        <translation>No data from the display</translation>
    </message>
    <message>
        <source>Проверьте подключение к дисплею.</source>
        <translation>Check the connection to the display.</translation>
    </message>
    <message>
        <source>Ошибка привязки</source>
        <translation>Binding error</translation>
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
    <name>Widget_Control_Power</name>
    <message>
        <source>Управление нагрузкой</source>
        <translation>Load control</translation>
    </message>
    <message>
        <source>Реле ОТКЛЮЧЕНО</source>
        <translation>Relay OFF</translation>
    </message>
    <message>
        <source>Отключить реле</source>
        <translation>Turn the relay off</translation>
    </message>
    <message>
        <source>Включить реле</source>
        <translation>Turn the relay on</translation>
    </message>
    <message>
        <source>Режим работы электросчетчика</source>
        <translation>Meter operating mode</translation>
    </message>
    <message>
        <source>Записать режим работы</source>
        <translation>Write the operating mode</translation>
    </message>
    <message>
        <source>Настройки ограничения мощности</source>
        <translation>Power limiting settings</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Настройки отключения реле по вскрытию корпуса/клеммной колодки</source>
        <translation>Relay disconnection on opening the case/terminal cover</translation>
    </message>
    <message>
        <source>Функция отключена</source>
        <translation>Function off</translation>
    </message>
    <message>
        <source>По вскрытию только клеммной колодки</source>
        <translation>On opening the terminal cover only</translation>
    </message>
    <message>
        <source>По вскрытию только корпуса</source>
        <translation>On opening the case only</translation>
    </message>
    <message>
        <source>По вскрытию корпуса или клеммной колодки</source>
        <translation>On opening the case or the terminal cover</translation>
    </message>
    <message>
        <source>По вскрытию корпуса и клеммной колодки</source>
        <translation>On opening the case and the terminal cover</translation>
    </message>
    <message>
        <source>Количество срабатываний реле</source>
        <translation>Relay operations count</translation>
    </message>
    <message>
        <source>Цепь контроля положения реле</source>
        <translation>Relay position control chain</translation>
    </message>
    <message>
        <source>С инверсией</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>Без инверсии</source>
        <translation>Not inverted</translation>
    </message>
    <message>
        <source>Настройки ограничения напряжения</source>
        <translation>Voltage limiting settings</translation>
    </message>
    <message>
        <source>Время до отключения (сек)</source>
        <translation>Time to switch off (s)</translation>
    </message>
    <message>
        <source>Время до включения (сек)</source>
        <translation>Time to switch on (s)</translation>
    </message>
    <message>
        <source>0 - Запрещено любое отключение/включение</source>
        <translation>0 - Any switching off/on forbidden</translation>
    </message>
    <message>
        <source>Запрещено любое отключение/включение.</source>
        <translation>Any switching off/on forbidden.</translation>
    </message>
    <message>
        <source>1 - Разрешено любое отключение, а также ручное включение</source>
        <translation>1 - Any switching off allowed, and manual switching on</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, а также ручное включение.</source>
        <translation>Any switching off allowed, and manual switching on.</translation>
    </message>
    <message>
        <source>2 - Разрешено любое отключение, а также удалённое и ручное включение</source>
        <translation>2 - Any switching off allowed, and remote and manual switching on</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, а также удалённое и ручное включение.</source>
        <translation>Any switching off allowed, and remote and manual switching on.</translation>
    </message>
    <message>
        <source>3 - Разрешено любое (кроме ручного) отключение, а также ручное включение</source>
        <translation>3 - Any switching off (except manual) allowed, and manual switching on</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, а также ручное включение.</source>
        <translation>Any switching off (except manual) allowed, and manual switching on.</translation>
    </message>
    <message>
        <source>4 - Разрешено любое (кроме ручного) отключение, а также удалённое и ручное включение</source>
        <translation>4 - Any switching off (except manual) allowed, and remote and manual switching on</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, а также удалённое и ручное включение.</source>
        <translation>Any switching off (except manual) allowed, and remote and manual switching on.</translation>
    </message>
    <message>
        <source>5 - Разрешено любое отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное включение</source>
        <translation>5 - Any switching off allowed, automatic switching on allowed, and permission for manual switching on given remotely</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное включение.</source>
        <translation>Any switching off allowed, automatic switching on allowed, and permission for manual switching on given remotely.</translation>
    </message>
    <message>
        <source>6 - Разрешено любое (кроме ручного) отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное включение</source>
        <translation>6 - Any switching off (except manual) allowed, automatic switching on allowed, and permission for manual switching on given remotely</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, разрешено автоматическое и удалённо выдаётся разрешение на ручное включение.</source>
        <translation>Any switching off (except manual) allowed, automatic switching on allowed, and permission for manual switching on given remotely.</translation>
    </message>
    <message>
        <source>7 - Разрешено любое отключение и любое включение (это рекомендуемый режим работы электросчётчика)</source>
        <translation>7 - Any switching off and any switching on allowed (the recommended mode of the meter)</translation>
    </message>
    <message>
        <source>Разрешено любое отключение и любое включение (это рекомендуемый режим работы электросчётчика).</source>
        <translation>Any switching off and any switching on allowed (the recommended mode of the meter).</translation>
    </message>
    <message>
        <source>Подробнее см. СПОДЭС-3, гл 7.3.19</source>
        <translation>For details see SPODES-3, section 7.3.19</translation>
    </message>
    <message>
        <source>0 - Запрещено любое отключение</source>
        <translation>0 - Any disconnection forbidden</translation>
    </message>
    <message>
        <source>Запрещено любое отключение. Подача электроэнергии всегда включена.</source>
        <translation>Any disconnection forbidden. The supply is always on.</translation>
    </message>
    <message>
        <source>1 - Разрешено любое отключение, включение только ручное</source>
        <translation>1 - Any disconnection allowed, reconnection manual only</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, включение только ручное. После удаленного отключения ручное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а дает разрешение на ручное включение.</source>
        <translation>Any disconnection allowed, reconnection manual only. After a remote disconnection manual reconnection is impossible without a remote permission. A remote reconnection does not close the relay but gives permission for a manual reconnection.</translation>
    </message>
    <message>
        <source>2 - Разрешено любое отключение, включение удаленное либо ручное</source>
        <translation>2 - Any disconnection allowed, reconnection remote or manual</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, включение удаленное либо ручное.  После удаленного отключения возможно только удаленное включение.  После ручного либо локального отключения возможно ручное включение.</source>
        <translation>Any disconnection allowed, reconnection remote or manual.  After a remote disconnection only a remote reconnection is possible.  After a manual or local disconnection a manual reconnection is possible.</translation>
    </message>
    <message>
        <source>3 - Разрешено любое (кроме ручного) отключение, включение только ручное</source>
        <translation>3 - Any disconnection (except manual) allowed, reconnection manual only</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, включение только ручное. После удаленного отключения ручное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а дает разрешение на ручное включение. После локального отключения возможно ручное включение.</source>
        <translation>Any disconnection (except manual) allowed, reconnection manual only. After a remote disconnection manual reconnection is impossible without a remote permission. A remote reconnection does not close the relay but gives permission for a manual reconnection. After a local disconnection a manual reconnection is possible.</translation>
    </message>
    <message>
        <source>4 - Разрешено любое (кроме ручного) отключение, включение удаленное, либо ручное</source>
        <translation>4 - Any disconnection (except manual) allowed, reconnection remote or manual</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, включение удаленное, либо ручное.  После удаленного отключения возможно только удаленное включение. После локального отключения возможно ручное включение.</source>
        <translation>Any disconnection (except manual) allowed, reconnection remote or manual.  After a remote disconnection only a remote reconnection is possible. After a local disconnection a manual reconnection is possible.</translation>
    </message>
    <message>
        <source>5 - Разрешено любое отключение, включение ручное либо локальное.</source>
        <translation>5 - Any disconnection allowed, reconnection manual or local.</translation>
    </message>
    <message>
        <source>Разрешено любое отключение, включение ручное, либо локальное. После удаленного отключения ручное и локальное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а дает разрешение на ручное, либо локальное включение. После ручного, либо локального отключения возможно ручное, либо локальное включение.</source>
        <translation>Any disconnection allowed, reconnection manual or local. After a remote disconnection manual and local reconnection are impossible without a remote permission. A remote reconnection does not close the relay but gives permission for a manual or local reconnection. After a manual or local disconnection a manual or local reconnection is possible.</translation>
    </message>
    <message>
        <source>6 - Разрешено любое (кроме ручного) отключение, включение ручное, либо локальное</source>
        <translation>6 - Any disconnection (except manual) allowed, reconnection manual or local</translation>
    </message>
    <message>
        <source>Разрешено любое (кроме ручного) отключение, включение ручное, либо локальное. После удаленного отключения ручное и локальное включение невозможно без удаленного разрешения. Удаленное включение не включает реле, а дает разрешение на ручное, либо локальное включение. После локального отключения возможно ручное, либо локальное включение.</source>
        <translation>Any disconnection (except manual) allowed, reconnection manual or local. After a remote disconnection manual and local reconnection are impossible without a remote permission. A remote reconnection does not close the relay but gives permission for a manual or local reconnection. After a local disconnection a manual or local reconnection is possible.</translation>
    </message>
    <message>
        <source>7 - Разрешено любое отключение и любое включение</source>
        <translation>7 - Any disconnection and any reconnection allowed</translation>
    </message>
    <message>
        <source>Разрешено любое отключение и любое включение. После удаленного отключения возможно только удаленное включение.  После ручного, либо локального отключения возможно ручное, либо локальное включение.</source>
        <translation>Any disconnection and any reconnection allowed. After a remote disconnection only a remote reconnection is possible.  After a manual or local disconnection a manual or local reconnection is possible.</translation>
    </message>
    <message>
        <source>129 - Полное отключение реле</source>
        <translation>129 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>130 - Полное отключение реле</source>
        <translation>130 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>131 - Полное отключение реле</source>
        <translation>131 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>132 - Полное отключение реле</source>
        <translation>132 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>133 - Полное отключение реле</source>
        <translation>133 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>134 - Полное отключение реле</source>
        <translation>134 - Relay fully disconnected</translation>
    </message>
    <message>
        <source>Ток для отключения</source>
        <translation>Current for disconnection</translation>
    </message>
    <message>
        <source>Активный порог (А)</source>
        <translation>Active threshold (A)</translation>
    </message>
    <message>
        <source>Напряжения для отключения</source>
        <translation>Voltage for disconnection</translation>
    </message>
    <message>
        <source>Активный порог (В)</source>
        <translation>Active threshold (V)</translation>
    </message>
    <message>
        <source>Воздействия магнитного поля для отключения</source>
        <translation>Magnetic field for disconnection</translation>
    </message>
    <message>
        <source>Активный порог (мТл)</source>
        <translation>Active threshold (mT)</translation>
    </message>
    <message>
        <source>Разбаланс токов для отключения</source>
        <translation>Current unbalance for disconnection</translation>
    </message>
    <message>
        <source>Активный порог (мА)</source>
        <translation>Active threshold (mA)</translation>
    </message>
    <message>
        <source>Превышение температуры для отключения</source>
        <translation>Overtemperature for disconnection</translation>
    </message>
    <message>
        <source>Активный порог (С)</source>
        <translation>Active threshold (C)</translation>
    </message>
    <message>
        <source>Максимальная мощность, Ватт:</source>
        <translation>Maximum power, W:</translation>
    </message>
    <message>
        <source>(максимум 65535 Ватт)</source>
        <translation>(maximum 65535 W)</translation>
    </message>
    <message>
        <source>Период измерения потребляемой мощности, секунд:</source>
        <translation>Power consumption measuring period, s:</translation>
    </message>
    <message>
        <source>(максимум 3600 секунд)</source>
        <translation>(maximum 3600 s)</translation>
    </message>
    <message>
        <source>Время до включения, секунд:</source>
        <translation>Time to switch on, s:</translation>
    </message>
    <message>
        <source>Реле ВКЛЮЧЕНО</source>
        <translation>Relay ON</translation>
    </message>
    <message>
        <source>Реле ОТКЛЮЧЕНО (разрешено ручное включение)</source>
        <translation>Relay OFF (manual switching on allowed)</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>Switch on</translation>
    </message>
    <message>
        <source>Разрешить включение</source>
        <translation>Allow switching on</translation>
    </message>
    <message>
        <source>Состояние реле не прочитано</source>
        <translation>Relay state not read</translation>
    </message>
    <message>
        <source>Только для счётчиков изготовителя</source>
        <translation>For the manufacturer&apos;s meters only</translation>
    </message>
</context>
<context>
    <name>Widget_LUMO_Settings_before_v64</name>
    <message>
        <source>Передача данных на сервер Lumo</source>
        <translation>Data transfer to the Lumo server</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Ускоренный режим связи</source>
        <translation>Accelerated connection mode</translation>
    </message>
    <message>
        <source>Стандартный скоростной режим</source>
        <translation>Standard speed mode</translation>
    </message>
    <message>
        <source>Ускоренный режим</source>
        <translation>Accelerated mode</translation>
    </message>
    <message>
        <source>Частота работы с внешним дисплеем</source>
        <translation>Frequency of the remote display</translation>
    </message>
    <message>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>Widget_LUMO_Settings_sinse_v64</name>
    <message>
        <source>Сброс настроек Lumo может привести к некорректной работе Lumo через дополнительный модуль.</source>
        <translation>Resetting the Lumo settings may break Lumo through the add-on module.</translation>
    </message>
    <message>
        <source>Настройки связи через Lumo-шлюз</source>
        <translation>Settings of the connection through the Lumo gateway</translation>
    </message>
    <message>
        <source>Скорость связи</source>
        <translation>Connection speed</translation>
    </message>
    <message>
        <source>Частота передачи UL</source>
        <translation>UL transmit frequency</translation>
    </message>
    <message>
        <source>Ускоренная связь</source>
        <translation>Accelerated connection</translation>
    </message>
    <message>
        <source>Lumo через дополнительный модуль</source>
        <translation>Lumo through an add-on module</translation>
    </message>
    <message>
        <source>Постоянная близкая связь</source>
        <translation>Permanent near connection</translation>
    </message>
    <message>
        <source>Отправка данных выключена</source>
        <translation>Sending data is off</translation>
    </message>
    <message>
        <source>Связь через Lumo-шлюз</source>
        <translation>Connection through the Lumo gateway</translation>
    </message>
    <message>
        <source>Сброс настроек Lumo</source>
        <translation>Lumo settings reset</translation>
    </message>
    <message>
        <source>Режим связи</source>
        <translation>Connection mode</translation>
    </message>
    <message>
        <source>Стандартный</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Специальный</source>
        <translation>Special</translation>
    </message>
    <message>
        <source>Ошибка записи режима связи</source>
        <translation>Error writing the connection mode</translation>
    </message>
    <message>
        <source>Не удалось записать режим связи. Повторите запись, сделав перед этим сброс настроек Lumo.</source>
        <translation>The connection mode was not written. Reset the Lumo settings, then write again.</translation>
    </message>
    <message>
        <source>Флаги Lumo не прочитаны: считайте настройки ещё раз.</source>
        <translation>The Lumo flags were not read: read the settings again.</translation>
    </message>
</context>
<context>
    <name>Widget_Lumo_Settings</name>
    <message>
        <source>Выбор антенны</source>
        <translation>Antenna choice</translation>
    </message>
    <message>
        <source>Внутренняя антенна</source>
        <translation>Internal antenna</translation>
    </message>
    <message>
        <source>Внешняя антенна</source>
        <translation>External antenna</translation>
    </message>
    <message>
        <source>Периодичность перехода на близкую связь</source>
        <translation>Period of switching to the near connection</translation>
    </message>
    <message>
        <source> сек</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Запретить переход на близкую связь</source>
        <translation>Do not switch to the near connection</translation>
    </message>
    <message>
        <source>Трансляция пакетов через RS-485</source>
        <translation>Packet relay over RS-485</translation>
    </message>
    <message>
        <source>Зафиксировать номер выносного дисплея</source>
        <translation>Fix the remote display number</translation>
    </message>
    <message>
        <source>Для данного типа связи изменение режима Lumo не доступно</source>
        <translation>The Lumo mode cannot be changed over this connection</translation>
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
    <name>WriteCut</name>
    <message>
        <source>ПУ принял: %1.</source>
        <translation>The meter took: %1.</translation>
    </message>
    <message>
        <source>ПУ не принял: %1.</source>
        <translation>The meter refused: %1.</translation>
    </message>
    <message>
        <source>Без ответа ПУ осталась запись: %1; ПУ мог её принять.</source>
        <translation>Left without the meter&apos;s answer: %1; the meter may have taken it.</translation>
    </message>
    <message>
        <source>Не отправлено: %1.</source>
        <translation>Not sent: %1.</translation>
    </message>
</context>
<context>
    <name>Zul_Update_Control</name>
    <message>
        <source>Ошибка файла прошивок</source>
        <translation>Firmware file error</translation>
    </message>
    <message>
        <source>Файл с прошивкой поврежден. </source>
        <translation>The firmware file is damaged. </translation>
    </message>
    <message>
        <source>Код ошибки: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>Обновление прошивки ЗУЛ</source>
        <translation>Modem board firmware update</translation>
    </message>
    <message>
        <source>Прошивка ЗУЛ-1</source>
        <translation>ZUL-1 firmware</translation>
    </message>
    <message>
        <source>Файл с прошивкой не читается или пуст: </source>
        <translation>The firmware file cannot be read or is empty: </translation>
    </message>
    <message>
        <source>Прошивка произведена успешно. Переподключите устройство.</source>
        <translation>The firmware was updated. Reconnect the device.</translation>
    </message>
    <message>
        <source>Прошивка не удалась. Код ошибки: </source>
        <translation>The update failed. Error code: </translation>
    </message>
</context>
<context>
    <name>module_payloads</name>
    <message>
        <source>Пустое поле</source>
        <translation>Empty field</translation>
    </message>
    <message>
        <source>Ошибка записи</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Введите маску, шлюз и локальный IP.</source>
        <translation>Enter the mask, gateway and local IP.</translation>
    </message>
    <message>
        <source>Введите номер локального порта модуля.</source>
        <translation>Enter the module&apos;s local port number.</translation>
    </message>
    <message>
        <source>Введите адрес сервера и порт сервера.</source>
        <translation>Enter the server address and server port.</translation>
    </message>
    <message>
        <source>Введите значение периода отправки хартбита.</source>
        <translation>Enter the heartbeat period.</translation>
    </message>
    <message>
        <source>Введите значение периода отправки хартбита</source>
        <translation>Enter the heartbeat period</translation>
    </message>
    <message>
        <source>Введите SSID сети.</source>
        <translation>Enter the network SSID.</translation>
    </message>
    <message>
        <source>APN не должен быть пустым</source>
        <translation>APN must not be empty</translation>
    </message>
    <message>
        <source>Адрес и порт не должны быть пустыми, порт не может быть нулевым</source>
        <translation>The address and port must not be empty, the port cannot be zero</translation>
    </message>
    <message>
        <source>Адрес и порт не должны быть пустыми, порт не может быть нулевым.</source>
        <translation>The address and port must not be empty, the port cannot be zero.</translation>
    </message>
    <message>
        <source>Адрес, порт, локальный порт не должны быть пустыми, порт и локальный порт не могут быть нулевым.</source>
        <translation>The address, port and local port must not be empty, the port and local port cannot be zero.</translation>
    </message>
</context>
<context>
    <name>unit_symbols</name>
    <message>
        <source>год</source>
        <translation>yr</translation>
    </message>
    <message>
        <source>мес</source>
        <translation>mo</translation>
    </message>
    <message>
        <source>нед</source>
        <translation>wk</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>d</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Дж</source>
        <translation>J</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>W</translation>
    </message>
    <message>
        <source>ВА</source>
        <translation>VA</translation>
    </message>
    <message>
        <source>вар</source>
        <translation>var</translation>
    </message>
    <message>
        <source>Вт.ч</source>
        <translation>Wh</translation>
    </message>
    <message>
        <source>ВА.ч</source>
        <translation>VAh</translation>
    </message>
    <message>
        <source>вар.ч</source>
        <translation>varh</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Кл</source>
        <translation>C</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ohm</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>В².ч</source>
        <translation>V²h</translation>
    </message>
    <message>
        <source>А².ч</source>
        <translation>A²h</translation>
    </message>
    <message>
        <source>А.ч</source>
        <translation>Ah</translation>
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
    <message>
        <source>Счётчик не имеет объектов идентификации: </source>
        <translation>The meter has no identification objects: </translation>
    </message>
</context>
<context>
    <name>widget_log</name>
    <message>
        <source>Сохранение станет доступно, когда чтение профиля закончится</source>
        <translation>Saving becomes available when the profile read has ended</translation>
    </message>
    <message>
        <source>Чтение профиля ещё идёт: сохраните таблицу, когда оно закончится.</source>
        <translation>The profile is still being read: save the table when the read has ended.</translation>
    </message>
    <message>
        <source>Отчет</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Профили</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Тип профиля</source>
        <translation>Profile type</translation>
    </message>
    <message>
        <source>Ежемесячный/Расчетный период</source>
        <translation>Monthly/billing period</translation>
    </message>
    <message>
        <source>Ежедневный</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Профиль нагрузки</source>
        <translation>Load profile</translation>
    </message>
    <message>
        <source>Данные за все время</source>
        <translation>All data</translation>
    </message>
    <message>
        <source>Выбрать промежуток времени</source>
        <translation>Choose a time range</translation>
    </message>
    <message>
        <source>Выбрать количество записей</source>
        <translation>Choose the number of entries</translation>
    </message>
    <message>
        <source>от:</source>
        <translation>from:</translation>
    </message>
    <message>
        <source>до:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Сохранить в xls</source>
        <translation>Save to xls</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Нет данных для выбранного профиля нагрузки</source>
        <translation>No data for the chosen load profile</translation>
    </message>
    <message>
        <source>Нет данных для выбранного типа данных</source>
        <translation>No data for the chosen kind of data</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Сохранить файл</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>MS Excel (*.xlsx)</source>
        <translation>MS Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Файлы PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Сохранение профиля</source>
        <translation>Saving the profile</translation>
    </message>
    <message>
        <source>Ошибка сохранения</source>
        <translation>Save error</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Профили счетчика %1</source>
        <translation>Profiles of meter %1</translation>
    </message>
    <message>
        <source>В счётчике нет профиля: </source>
        <translation>The meter has no profile: </translation>
    </message>
    <message>
        <source>неожиданный ответ</source>
        <translation>unexpected answer</translation>
    </message>
    <message>
        <source>Чтение профиля прервано: связь с ПУ прервана. Профиль нагрузки прочитан, суточный архив — %1 из %2 записей: показания по тарифам в таблице могут быть неполными.</source>
        <translation>The profile read was cut: the link to the meter was lost. The load profile was read, the daily archive only %1 of %2 records: the tariff readings in the table may be incomplete.</translation>
    </message>
    <message>
        <source>Чтение профиля прервано: связь с ПУ прервана до чтения записей.</source>
        <translation>The profile read was cut: the link to the meter was lost before any record was read.</translation>
    </message>
    <message>
        <source>Чтение профиля прервано на %1 %: связь с ПУ прервана. В таблице прочитанные записи: %2 из %3.</source>
        <translation>The profile read was cut at %1 %: the link to the meter was lost. The table holds the records read: %2 of %3.</translation>
    </message>
    <message>
        <source>Таблица неполная. </source>
        <translation>The table is incomplete. </translation>
    </message>
</context>
<context>
    <name>widget_log_event</name>
    <message>
        <source>Сохранить файл</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Все журналы событий (отображать раздельно)</source>
        <translation>All event journals (shown separately)</translation>
    </message>
    <message>
        <source>Все журналы событий (отображать вместе)</source>
        <translation>All event journals (shown together)</translation>
    </message>
    <message>
        <source>Сохранить в xls</source>
        <translation>Save to xls</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Нет данных в выбранном журнале</source>
        <translation>No data in the chosen journal</translation>
    </message>
    <message>
        <source>Сохранение журналов</source>
        <translation>Saving the journals</translation>
    </message>
    <message>
        <source>Ошибка сохранения</source>
        <translation>Save error</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source> (нет в счётчике)</source>
        <translation> (not in the meter)</translation>
    </message>
    <message>
        <source>В счётчике нет журналов: </source>
        <translation>The meter has no journals: </translation>
    </message>
    <message>
        <source>неожиданный ответ</source>
        <translation>unexpected answer</translation>
    </message>
    <message>
        <source>Чтение журналов прервано: связь с ПУ прервана. Журнал «%1»: прочитано записей %2 из %3.</source>
        <translation>The journal read was cut: the link to the meter was lost. Journal “%1”: %2 of %3 records read.</translation>
    </message>
    <message>
        <source>Чтение журналов прервано: связь с ПУ прервана до чтения записей журнала «%1».</source>
        <translation>The journal read was cut: the link to the meter was lost before the records of journal “%1” were read.</translation>
    </message>
    <message>
        <source> Журналы после него не прочитаны.</source>
        <translation> The journals after it were not read.</translation>
    </message>
    <message>
        <source>Таблица неполная. </source>
        <translation>The table is incomplete. </translation>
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
    <message>
        <source>Ошибка числа параметров</source>
        <translation>Wrong number of parameters</translation>
    </message>
    <message>
        <source>Должно быть не менее 2 параметров</source>
        <translation>There must be at least 2 parameters</translation>
    </message>
    <message>
        <source>Должно быть не менее 2 параметров для дисплея авто и вручную</source>
        <translation>There must be at least 2 parameters for the automatic and the manual display</translation>
    </message>
    <message>
        <source>Ошибка размера ключа</source>
        <translation>Key size error</translation>
    </message>
    <message>
        <source>Размер ключа должен быть равен 16 байт.</source>
        <translation>The key must be 16 bytes long.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не задано ни одного ключа для записи.</source>
        <translation>No key is given to write.</translation>
    </message>
    <message>
        <source>Настройки МЭК 104</source>
        <translation>IEC 104 settings</translation>
    </message>
    <message>
        <source>Сначала прочитайте настройки МЭК 104 из ПУ.</source>
        <translation>Read the IEC 104 settings from the meter first.</translation>
    </message>
    <message>
        <source>Адрес сервера &quot;%1&quot; не является IPv4-адресом.</source>
        <translation>The server address &quot;%1&quot; is not an IPv4 address.</translation>
    </message>
    <message>
        <source>Порт сервера должен быть от 1 до 65535.</source>
        <translation>The server port must be from 1 to 65535.</translation>
    </message>
    <message>
        <source>Запись выполнена</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Счётчик не ответил на команду группы &quot;%1&quot;.</source>
        <translation>The meter did not answer the command of the group &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Запись прервана</source>
        <translation>Writing interrupted</translation>
    </message>
    <message>
        <source>ПУ не принял запись.</source>
        <translation>The meter did not accept the write.</translation>
    </message>
    <message>
        <source>Только для счётчиков изготовителя</source>
        <translation>For the manufacturer&apos;s meters only</translation>
    </message>
    <message>
        <source>атрибут %1</source>
        <translation>attribute %1</translation>
    </message>
    <message>
        <source>атрибуты %1</source>
        <translation>attributes %1</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Эта группа есть только в счётчиках изготовителя: счётчику ничего не отправлено.</source>
        <translation>This group exists only in the manufacturer&apos;s meters: nothing was sent to the meter.</translation>
    </message>
    <message>
        <source>Ключи записываются только на высоком уровне доступа.</source>
        <translation>Keys are written only at the high access level.</translation>
    </message>
    <message>
        <source>Трансляция пакетов через RS-485 не прочитана из ПУ: считайте группу перед записью.</source>
        <translation>Packet translation over RS-485 was not read from the meter: read the group before writing.</translation>
    </message>
    <message>
        <source>Параметры СПОДЭС</source>
        <translation>SPODES parameters</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Списки дисплея не прочитаны: считайте их или выберите пресет.</source>
        <translation>The display lists were not read: read them or choose a preset.</translation>
    </message>
    <message>
        <source>Считывание...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Запись не выполнена: %1</source>
        <translation>Write not done: %1</translation>
    </message>
    <message>
        <source>Запись не подтверждена: %1</source>
        <translation>Write not confirmed: %1</translation>
    </message>
    <message>
        <source>ПУ ответил не на всё</source>
        <translation>the meter did not answer every request</translation>
    </message>
    <message>
        <source>дата и время</source>
        <translation>date and time</translation>
    </message>
    <message>
        <source>часовой пояс</source>
        <translation>time zone</translation>
    </message>
    <message>
        <source>перевод на летнее время</source>
        <translation>summer time</translation>
    </message>
    <message>
        <source>Запись: %1…</source>
        <translation>Writing: %1…</translation>
    </message>
    <message>
        <source>счётчик не ответил на команду</source>
        <translation>the meter did not answer the command</translation>
    </message>
    <message>
        <source>ПУ не принял запись</source>
        <translation>the meter did not take the write</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Эта команда есть только в счётчиках изготовителя: счётчику ничего не отправлено.</source>
        <translation>This command exists only in the manufacturer&apos;s meters: nothing was sent to the meter.</translation>
    </message>
    <message>
        <source>Запись (%1) остановлена.</source>
        <translation>Write (%1) stopped.</translation>
    </message>
    <message>
        <source>Запись (%1) прервана: %2.</source>
        <translation>Write (%1) cut: %2.</translation>
    </message>
    <message>
        <source>нет связи с ПУ</source>
        <translation>no link to the meter</translation>
    </message>
    <message>
        <source>соединение закрыто</source>
        <translation>the connection was closed</translation>
    </message>
    <message>
        <source>запрос %1</source>
        <translation>request %1</translation>
    </message>
    <message>
        <source>%1, метод %2</source>
        <translation>%1, method %2</translation>
    </message>
    <message>
        <source>%1, атрибут %2</source>
        <translation>%1, attribute %2</translation>
    </message>
    <message>
        <source>команда %1</source>
        <translation>command %1</translation>
    </message>
    <message>
        <source>перезагрузка ПУ</source>
        <translation>meter reboot</translation>
    </message>
    <message>
        <source>Считайте группу, чтобы увидеть, что хранит ПУ.</source>
        <translation>Read the group to see what the meter holds.</translation>
    </message>
</context>
<context>
    <name>widget_power_data_1f</name>
    <message>
        <source>Мгновенные показания 1ф</source>
        <translation>Instantaneous values 1ph</translation>
    </message>
    <message>
        <source>Может принимать большие значения при малых величинах фазного тока.</source>
        <translation>May be large when the phase current is small.</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Напряжение (В):</source>
        <translation>Voltage (V):</translation>
    </message>
    <message>
        <source>Ток (А):</source>
        <translation>Current (A):</translation>
    </message>
    <message>
        <source>Ток нулевого провода (A):</source>
        <translation>Neutral current (A):</translation>
    </message>
    <message>
        <source>Коэффициент мощности (cos </source>
        <translation>Power factor (cos </translation>
    </message>
    <message>
        <source>Частота сети (Гц):</source>
        <translation>Mains frequency (Hz):</translation>
    </message>
    <message>
        <source>Полная мощность (ВА):</source>
        <translation>Apparent power (VA):</translation>
    </message>
    <message>
        <source>Активная мощность (Вт):</source>
        <translation>Active power (W):</translation>
    </message>
    <message>
        <source>Реактивная мощность (Вар):</source>
        <translation>Reactive power (var):</translation>
    </message>
    <message>
        <source>Дифференциальный ток (мА)</source>
        <translation>Differential current (mA)</translation>
    </message>
    <message>
        <source>Дифференциальный ток, % от фазного тока</source>
        <translation>Differential current, % of the phase current</translation>
    </message>
    <message>
        <source>Соотношение потребления реактивной и активной мощности (tg</source>
        <translation>Ratio of reactive to active power (tg</translation>
    </message>
    <message>
        <source>Отклонение напряжения (%)</source>
        <translation>Voltage deviation (%)</translation>
    </message>
    <message>
        <source>Отклонение частоты (Гц)</source>
        <translation>Frequency deviation (Hz)</translation>
    </message>
</context>
<context>
    <name>widget_power_data_3f</name>
    <message>
        <source>Мгновенные показания 3ф</source>
        <translation>Instantaneous values 3ph</translation>
    </message>
    <message>
        <source>Фаза</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Суммарные измерения</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Напряжение (В):</source>
        <translation>Voltage (V):</translation>
    </message>
    <message>
        <source>Активная мощность (Вт):</source>
        <translation>Active power (W):</translation>
    </message>
    <message>
        <source>Ток (А):</source>
        <translation>Current (A):</translation>
    </message>
    <message>
        <source>Реактивная мощность (Вар):</source>
        <translation>Reactive power (var):</translation>
    </message>
    <message>
        <source>Коэф. мощности (cos </source>
        <translation>Power factor (cos </translation>
    </message>
    <message>
        <source>Полная мощность (ВА):</source>
        <translation>Apparent power (VA):</translation>
    </message>
    <message>
        <source>Угол между током и напряжением (градусы):</source>
        <translation>Angle between current and voltage (degrees):</translation>
    </message>
    <message>
        <source>Частота (Гц):</source>
        <translation>Frequency (Hz):</translation>
    </message>
    <message>
        <source>Угол между напряжениями фаз А-В (градусы):</source>
        <translation>Angle between phase voltages A-B (degrees):</translation>
    </message>
    <message>
        <source>Угол между напряжениями фаз В-С (градусы):</source>
        <translation>Angle between phase voltages B-C (degrees):</translation>
    </message>
    <message>
        <source>Угол между напряжениями фаз С-А (градусы):</source>
        <translation>Angle between phase voltages C-A (degrees):</translation>
    </message>
    <message>
        <source>Отклонение напряжения (%):</source>
        <translation>Voltage deviation (%):</translation>
    </message>
    <message>
        <source>Линейное напряжение AB (В):</source>
        <translation>Line voltage AB (V):</translation>
    </message>
    <message>
        <source>Линейное напряжение BC (В):</source>
        <translation>Line voltage BC (V):</translation>
    </message>
    <message>
        <source>Линейное напряжение AC (В):</source>
        <translation>Line voltage AC (V):</translation>
    </message>
    <message>
        <source>Соотношение потребления реактивной и активной мощности (tg </source>
        <translation>Ratio of reactive to active power (tg </translation>
    </message>
    <message>
        <source>Согласованное напряжение (В):</source>
        <translation>Reference voltage (V):</translation>
    </message>
    <message>
        <source>Отклонение частоты (Гц):</source>
        <translation>Frequency deviation (Hz):</translation>
    </message>
    <message>
        <source>Ток нулевого провода (А):</source>
        <translation>Neutral current (A):</translation>
    </message>
    <message>
        <source>Коэфф несимметрии напряжений по обратной последовательности K2 (%):</source>
        <translation>Negative-sequence voltage unbalance factor K2 (%):</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>В</source>
        <translation>B</translation>
    </message>
    <message>
        <source>С</source>
        <translation>C</translation>
    </message>
</context>
<context>
    <name>widget_tarifs</name>
    <message>
        <source>Управление тарифным расписанием</source>
        <translation>Tariff schedule control</translation>
    </message>
    <message>
        <source>Добавить новый
суточный профиль</source>
        <translation>Add a new
day profile</translation>
    </message>
    <message>
        <source>Удалить выделенный
суточный профиль</source>
        <translation>Delete the selected
day profile</translation>
    </message>
    <message>
        <source>Добавить новый
сезонный недельный профиль</source>
        <translation>Add a new
seasonal week profile</translation>
    </message>
    <message>
        <source>Удалить недельный профиль
на активной вкладке</source>
        <translation>Delete the week profile
of the current tab</translation>
    </message>
    <message>
        <source>Добавить новую дату
особого суточного профиля</source>
        <translation>Add a new date
of a special day profile</translation>
    </message>
    <message>
        <source>Удалить выделенную дату
особого суточного профиля</source>
        <translation>Delete the selected date
of a special day profile</translation>
    </message>
    <message>
        <source>Записать тарифное расписание в счётчик</source>
        <translation>Write the tariff schedule to the meter</translation>
    </message>
    <message>
        <source>- дневной тариф (1)</source>
        <translation>- day tariff (1)</translation>
    </message>
    <message>
        <source>- ночной тариф (2)</source>
        <translation>- night tariff (2)</translation>
    </message>
    <message>
        <source>- пиковый тариф (3)</source>
        <translation>- peak tariff (3)</translation>
    </message>
    <message>
        <source>- второй пиковый тариф (4)</source>
        <translation>- second peak tariff (4)</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Дата активации пассивного календаря</source>
        <translation>Activation date of the passive calendar</translation>
    </message>
    <message>
        <source>Не активировать</source>
        <translation>Do not activate</translation>
    </message>
    <message>
        <source>Активировать пассивное ТР</source>
        <translation>Activate the passive schedule</translation>
    </message>
    <message>
        <source>Активное ТР</source>
        <translation>Active schedule</translation>
    </message>
    <message>
        <source>Пассивное ТР</source>
        <translation>Passive schedule</translation>
    </message>
    <message>
        <source>Код ошибки: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>Ошибка запроса к ПУ</source>
        <translation>Meter request error</translation>
    </message>
    <message>
        <source>Ошибка в тарифном расписании</source>
        <translation>Error in the tariff schedule</translation>
    </message>
    <message>
        <source>Тарифный пакет не прошёл проверку, код ошибки: %1</source>
        <translation>The tariff packet failed the check, error code: %1</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Нет данных для записи в счётчик</source>
        <translation>No data to write to the meter</translation>
    </message>
    <message>
        <source>Активация тарифного расписания</source>
        <translation>Tariff schedule activation</translation>
    </message>
    <message>
        <source>Будет выполнена активация пассивного тарифного расписания. Вы уверены?</source>
        <translation>The passive tariff schedule will be activated. Are you sure?</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Ошибка сохранения</source>
        <translation>Save error</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1</source>
        <translation>Could not save the file %1</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>Ошибка открытия файла</source>
        <translation>Error opening the file</translation>
    </message>
    <message>
        <source>Файл %1 не открыт: %2</source>
        <translation>The file %1 was not opened: %2</translation>
    </message>
    <message>
        <source>в файле нет объекта JSON</source>
        <translation>the file holds no JSON object</translation>
    </message>
    <message>
        <source>Ошибка записи в ПУ</source>
        <translation>Error writing to the meter</translation>
    </message>
    <message>
        <source>Запись выполнена</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>ПУ не принял запись тарифного расписания.</source>
        <translation>The meter did not accept the tariff schedule write.</translation>
    </message>
    <message>
        <source>ПУ не выполнил активацию пассивного тарифного расписания.</source>
        <translation>The meter did not activate the passive tariff schedule.</translation>
    </message>
    <message>
        <source>не прочитано</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>активное ТР</source>
        <translation>active schedule</translation>
    </message>
    <message>
        <source>пассивное ТР</source>
        <translation>passive schedule</translation>
    </message>
    <message>
        <source>В счётчике нет таблицы особых дат: </source>
        <translation>The meter has no special days table: </translation>
    </message>
    <message>
        <source>дата активации пассивного календаря</source>
        <translation>activation date of the passive calendar</translation>
    </message>
    <message>
        <source>суточные профили</source>
        <translation>day profiles</translation>
    </message>
    <message>
        <source>недельные профили</source>
        <translation>week profiles</translation>
    </message>
    <message>
        <source>сезонные профили</source>
        <translation>season profiles</translation>
    </message>
    <message>
        <source>особые даты</source>
        <translation>special days</translation>
    </message>
    <message>
        <source>ПУ не принял запись: %1.</source>
        <translation>The meter did not accept the write: %1.</translation>
    </message>
    <message>
        <source>Дата активации пассивного календаря не прочитана. Укажите её или отметьте «Не активировать».</source>
        <translation>The activation date of the passive calendar was not read. Enter it or tick “Do not activate”.</translation>
    </message>
    <message>
        <source>Не удалось считать из ПУ: %1.</source>
        <translation>Could not read from the meter: %1.</translation>
    </message>
    <message>
        <source>Из ПУ не считаны: %1. Считайте тарифное расписание снова, откройте его из файла или измените его.</source>
        <translation>Not read from the meter: %1. Read the tariff schedule again, open it from a file or change it.</translation>
    </message>
    <message>
        <source>%1, суточные профили %2</source>
        <translation>%1, day profiles %2</translation>
    </message>
    <message>
        <source>Не показано из ПУ: %1.</source>
        <translation>Not shown from the meter: %1.</translation>
    </message>
    <message>
        <source>%1 не записывается в ПУ, пока его не считают снова, не откроют из файла или не изменят.</source>
        <translation>%1 is not written to the meter until it is read again, opened from a file or changed.</translation>
    </message>
    <message>
        <source>Переключения тарифа не в начале часа: %1. Таблица показывает их с начала часа; профиль, который не изменён, записывается в ПУ и сохраняется в файл со временем из ПУ.</source>
        <translation>Tariff switches not on the hour: %1. The table shows them from the start of their hour; a profile left unchanged is written to the meter and saved to the file with the meter&apos;s times.</translation>
    </message>
    <message>
        <source>Запись тарифного расписания</source>
        <translation>Writing the tariff schedule</translation>
    </message>
    <message>
        <source>активация пассивного ТР</source>
        <translation>activation of the passive schedule</translation>
    </message>
    <message>
        <source>Активация пассивного тарифного расписания…</source>
        <translation>Activating the passive tariff schedule…</translation>
    </message>
    <message>
        <source>Запись тарифного расписания: %1…</source>
        <translation>Writing the tariff schedule: %1…</translation>
    </message>
    <message>
        <source>Запись тарифного расписания прервана: нет связи с ПУ.</source>
        <translation>The tariff schedule write was cut short: no link to the meter.</translation>
    </message>
    <message>
        <source>ПУ принял: %1.</source>
        <translation>The meter took: %1.</translation>
    </message>
    <message>
        <source>Без ответа ПУ осталась запись: %1; ПУ мог её принять.</source>
        <translation>Left without the meter&apos;s answer: %1; the meter may have taken it.</translation>
    </message>
    <message>
        <source>Не записано: %1.</source>
        <translation>Not written: %1.</translation>
    </message>
    <message>
        <source>ПУ может хранить часть записанного. Считайте тарифное расписание, чтобы увидеть, что в нём.</source>
        <translation>The meter may hold part of the write. Read the tariff schedule to see what it holds.</translation>
    </message>
    <message>
        <source>Запись тарифного расписания прервана</source>
        <translation>Tariff schedule write cut short</translation>
    </message>
    <message>
        <source>активное ТР, суточный профиль %1</source>
        <translation>active schedule, day profile %1</translation>
    </message>
    <message>
        <source>пассивное ТР, суточный профиль %1</source>
        <translation>passive schedule, day profile %1</translation>
    </message>
    <message>
        <source>Время переключения тарифа сдвинется до целой минуты: %1. Продолжить?</source>
        <translation>Tariff switch times will move to the whole minute: %1. Continue?</translation>
    </message>
    <message>
        <source>пустой ответ</source>
        <translation>empty answer</translation>
    </message>
    <message>
        <source>Запись не выполнена: %1 — %2</source>
        <translation>Not written: %1 — %2</translation>
    </message>
    <message>
        <source>Запись выполнена, кроме особых дат</source>
        <translation>Written, except the special days</translation>
    </message>
    <message>
        <source>Особые даты не записаны: в счётчике нет таблицы особых дат: %1.</source>
        <translation>The special days were not written: the meter has no special days table: %1.</translation>
    </message>
    <message>
        <source>Активация не выполнена: %1</source>
        <translation>Not activated: %1</translation>
    </message>
    <message>
        <source>Запись прервана</source>
        <translation>Writing interrupted</translation>
    </message>
    <message>
        <source>Запись не выполнена: %1</source>
        <translation>Not written: %1</translation>
    </message>
    <message>
        <source>Активация не выполнена</source>
        <translation>Not activated</translation>
    </message>
    <message>
        <source>активация пассивного тарифного расписания</source>
        <translation>activation of the passive tariff schedule</translation>
    </message>
    <message>
        <source>тарифное расписание</source>
        <translation>tariff schedule</translation>
    </message>
    <message>
        <source>Активное ТР только для просмотра: в этот счётчик оно не записывается. Измените пассивное ТР, оно станет активным после активации.</source>
        <translation>The active schedule is for viewing only: it is not written to this meter. Change the passive schedule; it becomes active once activated.</translation>
    </message>
    <message>
        <source>Запись тарифного расписания остановлена.</source>
        <translation>Writing of the tariff schedule was stopped.</translation>
    </message>
    <message>
        <source>Запись тарифного расписания прервана: соединение отключено пользователем.</source>
        <translation>The tariff schedule write was cut short: the user ended the connection.</translation>
    </message>
</context>
<context>
    <name>widget_update_fw</name>
    <message>
        <source>Обновление прошивки: %1 %</source>
        <translation>Firmware update: %1 %</translation>
    </message>
    <message>
        <source>Rarer-измеритель</source>
        <translation>Rarer measurer</translation>
    </message>
    <message>
        <source>Универсальный внешний модуль</source>
        <translation>Universal external module</translation>
    </message>
    <message>
        <source>МС Lumo</source>
        <translation>MC Lumo</translation>
    </message>
    <message>
        <source>Выберите файл с прошивкой для модуля Lumo</source>
        <translation>Choose the firmware file for the Lumo module</translation>
    </message>
    <message>
        <source>Выберите файл с прошивкой для счетчика</source>
        <translation>Choose the firmware file for the meter</translation>
    </message>
    <message>
        <source>Контроллер для прошивки</source>
        <translation>Controller to update</translation>
    </message>
    <message>
        <source>Выбрать файл прошивки</source>
        <translation>Choose firmware file</translation>
    </message>
    <message>
        <source>Выбрать файл бутлоадера</source>
        <translation>Choose bootloader file</translation>
    </message>
    <message>
        <source>Обновить автоматически</source>
        <translation>Update automatically</translation>
    </message>
    <message>
        <source>Использовать Talmirfix</source>
        <translation>Use Talmirfix</translation>
    </message>
    <message>
        <source>Ошибка обновления</source>
        <translation>Update error</translation>
    </message>
    <message>
        <source>Требуется обновление программного обеспечения ПУ с целью приведения в соответствие требованиям минимального функционала (ПП РФ №890). Не отключать сетевое питание ПУ и не прерывать процесс обновления до автоматического рестарта ПУ.</source>
        <translation>The meter&apos;s software must be updated to meet the minimum functionality requirements (Government Decree No. 890). Do not switch off the meter&apos;s mains power and do not interrupt the update until the meter restarts by itself.</translation>
    </message>
    <message>
        <source>Требуется обновление программного обеспечения ПУ.</source>
        <translation>The meter&apos;s software must be updated.</translation>
    </message>
    <message>
        <source>Таймаут. Проверьте связь и произведите переподключение к счетчику. Прошивка остановлена.</source>
        <translation>Timeout. Check the link and reconnect to the meter. The update was stopped.</translation>
    </message>
    <message>
        <source>Таймаут. Модуль не ответил. Прошивка остановлена.</source>
        <translation>Timeout. The module did not answer. The update was stopped.</translation>
    </message>
    <message>
        <source>Модуль не ответил. Проверьте связь с модулем.</source>
        <translation>The module did not answer. Check the link to the module.</translation>
    </message>
    <message>
        <source>Переподключение</source>
        <translation>Reconnection</translation>
    </message>
    <message>
        <source>Переподключитесь к счетчику после его перезапуска.
Перезапуск счетчика займет около 15 секунд.</source>
        <translation>Reconnect to the meter after it restarts.
The meter restart takes about 15 seconds.</translation>
    </message>
    <message>
        <source>Требуется обновить бутлоадер</source>
        <translation>The bootloader must be updated</translation>
    </message>
    <message>
        <source>Выбор прошивки модуля Lumo</source>
        <translation>Lumo module firmware choice</translation>
    </message>
    <message>
        <source>Выбор прошивки счетчика</source>
        <translation>Meter firmware choice</translation>
    </message>
    <message>
        <source>Выбор прошивки бутлоадера ПУ</source>
        <translation>Meter bootloader firmware choice</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Прошивка бутлоадера не требуется</source>
        <translation>No bootloader update is needed</translation>
    </message>
    <message>
        <source>Не удалось открыть файл прошивки: </source>
        <translation>Cannot open the firmware file: </translation>
    </message>
    <message>
        <source>Ошибка при загрузке дифференциальной прошивки. Файлы: </source>
        <translation>Error loading the differential firmware. Files: </translation>
    </message>
    <message>
        <source>Выбран файл из БД: </source>
        <translation>File chosen from the database: </translation>
    </message>
    <message>
        <source>Загрузка дифференцированного обновления прошивки с помощью Talmirfix</source>
        <translation>Loading the differential firmware update with Talmirfix</translation>
    </message>
    <message>
        <source>Продолжение прошивки после реконнекта</source>
        <translation>Continuing the update after a reconnect</translation>
    </message>
    <message>
        <source>Отправка </source>
        <translation>Sending </translation>
    </message>
    <message>
        <source>Прошивка...</source>
        <translation>Updating...</translation>
    </message>
    <message>
        <source>Команда на верификацию</source>
        <translation>Verification command</translation>
    </message>
    <message>
        <source>Повторная отправка блока данных с помощью Talmirfix.</source>
        <translation>Sending the data block again with Talmirfix.</translation>
    </message>
    <message>
        <source>Продолжение обновления бутлоадера после реконнекта</source>
        <translation>Continuing the bootloader update after a reconnect</translation>
    </message>
    <message>
        <source>Отмена загрузки прошивки</source>
        <translation>Firmware load cancelled</translation>
    </message>
    <message>
        <source>Отмена загрузки прошивки с помощью Talmirfix</source>
        <translation>Firmware load with Talmirfix cancelled</translation>
    </message>
    <message>
        <source>Отмена загрузки бутлоадера</source>
        <translation>Bootloader load cancelled</translation>
    </message>
    <message>
        <source>Обновление бутлоадера остановлено на %1 %: связь с ПУ прервана.</source>
        <translation>The bootloader update stopped at %1 %: the link to the meter was lost.</translation>
    </message>
    <message>
        <source>Обновление прошивки остановлено на %1 %: связь с ПУ прервана.</source>
        <translation>The firmware update stopped at %1 %: the link to the meter was lost.</translation>
    </message>
    <message>
        <source>Следующий запуск начнёт обновление заново; ПУ может продолжить запись с уже принятого блока.</source>
        <translation>The next start begins the update again; the meter may go on writing from a block it has already taken.</translation>
    </message>
    <message>
        <source>Следующий запуск начнёт обновление заново.</source>
        <translation>The next start begins the update again.</translation>
    </message>
    <message>
        <source>Обновление бутлоадера остановлено</source>
        <translation>Bootloader update stopped</translation>
    </message>
    <message>
        <source>Обновление прошивки остановлено</source>
        <translation>Firmware update stopped</translation>
    </message>
</context>
</TS>
