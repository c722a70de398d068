-- Loads "Quorvel 2" into a real Ardour session and checks what a user would:
-- run by check_in_ardour.sh through ardour7-lua, never by CI.
-- Environment: QUORVEL_PHASE "create" (a new session in QUORVEL_SESSION_DIR, a folder
-- that does not exist yet: scan, insert, process, parameters, save) or "reload" (the
-- saved session: restored state); QUORVEL_RATE (sample rate in Hz, default 48000).
-- Each phase needs a process of its own: Ardour 7.3's Lua session tool crashes or
-- hangs when it loads a session after closing another.
--
-- The Dummy backend feeds a constant 0.5 (-6.02 dBFS) into a stereo track;
-- the plug-in must take it down to silence, and pass it through when bypassed.

local sessionDir = assert (os.getenv ("QUORVEL_SESSION_DIR"), "QUORVEL_SESSION_DIR not set")
local sessionName = "quorvel-check"
local rate = tonumber (os.getenv ("QUORVEL_RATE") or "48000")
local phase = os.getenv ("QUORVEL_PHASE") or "create"
local passed, failed = 0, 0

local function check (what, ok, detail)
	if ok then passed = passed + 1 else failed = failed + 1 end
	print (string.format ("%s: %s%s", ok and "PASS" or "FAIL", what, detail and (" (" .. detail .. ")") or ""))
end

local function finish ()
	print (string.format ("%s: %d passed, %d failed", phase, passed, failed))
	os.exit (failed == 0 and 0 or 1)
end

local function require_ok (what, ok, detail)
	check (what, ok, detail)
	if not ok then finish () end
end

-- Highest peak in dBFS on each channel of the track's meter over the next `seconds`.
local function peaks (track, seconds)
	local meter = track:peak_meter ()
	meter:reset_max ()
	ARDOUR.LuaAPI.usleep (math.floor (seconds * 1e6))
	return meter:meter_level (0, ARDOUR.MeterType.MeterMaxPeak), meter:meter_level (1, ARDOUR.MeterType.MeterMaxPeak)
end

local function silenced (what, track)
	peaks (track, 1.5) -- the high-pass settles on the DC step
	local left, right = peaks (track, 0.5)
	check (what .. ": output silenced", left < -90 and right < -90, string.format ("%.1f / %.1f dBFS", left, right))
end

local function passed_through (what, track)
	peaks (track, 0.3) -- the bypass fade takes about 100 ms
	local left, right = peaks (track, 0.5)
	local function near (db) return math.abs (db + 6.02) < 0.05 end
	check (what .. ": input passed through", near (left) and near (right), string.format ("%.2f / %.2f dBFS", left, right))
end

local function param (insert, index)
	return ARDOUR.LuaAPI.get_plugin_insert_param (insert, index, true)
end

local function set_param (insert, index, value)
	return ARDOUR.LuaAPI.set_plugin_insert_param (insert, index, value)
end

local function monitor_input (track)
	track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
end

local function check_scan ()
	local found = nil
	for info in ARDOUR.LuaAPI.list_plugins ():iter () do
		if info.type == ARDOUR.PluginType.VST3 and info.name == "Quorvel 2" then found = info end
	end
	require_ok ("VST 3 plug-in listed", found ~= nil, found and found.path or "run ardour-vst3-scanner on the bundle first")
	check ("category", found.category == "Fx|Mastering|Tools", found.category)
	check ("unique id", found.unique_id == "42D54E8E648DBA66C96B3F2503905188", found.unique_id)
end

local function check_parameters (proc)
	local plugin = proc:to_insert ():plugin (0)
	check ("two parameters", plugin:parameter_count () == 2, tostring (plugin:parameter_count ()))
	check ("parameter 0 is \"Bypass\"", plugin:parameter_label (0) == "Bypass", plugin:parameter_label (0))
	check ("parameter 1 is \"Correction Mode\"", plugin:parameter_label (1) == "Correction Mode", plugin:parameter_label (1))
	local _, bypassDesc = plugin:get_parameter_descriptor (0, ARDOUR.ParameterDescriptor ())
	local _, modeDesc = plugin:get_parameter_descriptor (1, ARDOUR.ParameterDescriptor ())
	check ("\"Bypass\" is a toggle", bypassDesc[2].toggled)
	check ("\"Correction Mode\" runs 0 to 2", modeDesc[2].lower == 0 and modeDesc[2].upper == 2,
	       string.format ("%g..%g", modeDesc[2].lower, modeDesc[2].upper))
	check ("no latency", proc:signal_latency () == 0, tostring (proc:signal_latency ()))
end

-- "Bypass" as a parameter, then as Ardour's own enable switch (its designated bypass)
local function check_bypass (track, insert)
	set_param (insert, 0, 1)
	passed_through ("\"Bypass\" on", track)
	set_param (insert, 0, 0)
	silenced ("\"Bypass\" off", track)
	insert:enable (false)
	check ("disabling the insert sets \"Bypass\"", param (insert, 0) == 1, tostring (param (insert, 0)))
	passed_through ("insert disabled", track)
	insert:enable (true)
	check ("enabling the insert clears \"Bypass\"", param (insert, 0) == 0, tostring (param (insert, 0)))
	silenced ("insert enabled", track)
end

-- Automation playback: Ardour sends an automated parameter's value in every
-- cycle, changed or not; a flat "Bypass" line must pass the input through at
-- full level, and a flat "Correction Mode" line must filter.
local function check_automation (track, proc)
	local insert = proc:to_insert ()
	for _, c in ipairs ({{0, 1, passed_through}, {1, 2, silenced}}) do
		local index, value, expect = c[1], c[2], c[3]
		local _, list = ARDOUR.LuaAPI.plugin_automation (proc, index)
		list:add (Temporal.timepos_t (0), value, false, false)
		local control = insert:to_automatable ():automation_control (
			Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, index), false)
		control:set_automation_state (ARDOUR.AutoState.Play)
		expect ((index == 0 and "\"Bypass\"" or "\"Correction Mode\"") .. " automation played", track)
		control:set_automation_state (ARDOUR.AutoState.Off)
		list:clear_list ()
		set_param (insert, index, 0)
	end
end

-- A new session with the plug-in on a stereo track, saved "fast" and bypassed.
local function create ()
	require_ok ("session created", create_session (sessionDir, sessionName, rate) ~= nil, sessionDir .. " at " .. rate .. " Hz")
	check_scan ()
	local tracks = Session:new_audio_track (2, 2, nil, 1, "Quorvel", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	require_ok ("stereo track", tracks:size () == 1)
	local track = tracks:front ()
	monitor_input (track)
	passed_through ("track without the plug-in", track)

	local proc = ARDOUR.LuaAPI.new_plugin (Session, "Quorvel 2", ARDOUR.PluginType.VST3, "")
	require_ok ("plug-in instantiated", not proc:isnil ())
	require_ok ("plug-in inserted", track:add_processor_by_index (proc, 0, nil, true) == 0)
	check_parameters (proc)
	local insert = proc:to_insert ()
	for mode = 0, 2 do
		check ("mode " .. mode .. " set", set_param (insert, 1, mode))
		silenced ("mode " .. mode, track)
	end
	check_bypass (track, insert)
	check_automation (track, proc)

	set_param (insert, 1, 2)
	set_param (insert, 0, 1)
	passed_through ("before saving", track)
	require_ok ("session saved", Session:save_state ("", false, false, false, false, false) == 0)
end

-- The saved session: the plug-in comes back "fast" and bypassed, and runs on.
local function reload ()
	require_ok ("session loaded", load_session (sessionDir, sessionName) ~= nil)
	local track = Session:route_by_name ("Quorvel")
	require_ok ("track restored", not track:isnil ())
	monitor_input (track)
	local proc = track:nth_plugin (0)
	require_ok ("plug-in restored", not proc:isnil () and proc:display_name () == "Quorvel 2")
	local insert = proc:to_insert ()
	check ("\"Bypass\" restored", param (insert, 0) == 1, tostring (param (insert, 0)))
	check ("\"Correction Mode\" restored", param (insert, 1) == 2, tostring (param (insert, 1)))
	passed_through ("after loading", track)
	set_param (insert, 0, 0)
	silenced ("after loading, \"Bypass\" off", track)
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
require_ok ("Dummy backend", backend ~= nil)
backend:set_device_name ("DC -6dBFS (+.5)")
if phase == "create" then create () else reload () end
close_session ()
finish ()
