# The layers of the program, lowest first, and the layers each one uses directly. This table is the one
# place the direction is written down: every layer's library links exactly the libraries of the layers it
# uses (QuillonLayers.cmake), and CheckLayers.cmake fails the build when a source includes a header of a
# layer that its own layer does not reach through this table.
#
# A layer is a folder: `x` is src/x/ without its ui/ subfolder, `x_ui` is src/x/ui/, `sim` is sim/ and
# `tools` is tools/ (the command-line programs, which have no library of their own). A layer may include
# its own headers and those of every layer it reaches by following the table downward.
#
#   platform       the stand-in framework: settings, messages, clocks, waits, documents      (no Qt)
#   link           the analyzer link: command engine, transports, board models               (no Qt)
#   records        what every document shares below the subsystems: the sample record, the
#                  record file reader and writer, the time texts                             (no Qt)
#   signals        signal catalogs, signal lists and their files, display settings           (no Qt)
#   sequencer      the trigger sequencer's evaluation over sample records, shared by the
#                  simulated board and the dry run over a saved trace                       (no Qt)
#   trace          trace setup, capture and upload, the trace document and its files         (no Qt)
#   display        the panes' arithmetic and texts; the panes draw a trace document          (no Qt)
#   performance    performance setup, measurement, result store and performance file        (no Qt)
#   shell          the document shell's model half, shared by every subsystem's windows      (no Qt)
#   exerciser      master and target commands, their files, blocks and runs                  (no Qt)
#   app            start-up, board utilities: where every subsystem meets                    (no Qt)
#   config         configuration scan and compliance tests: device records, name maps, the
#                  checklist, the test run and the compliance file                           (no Qt)
#   sim            the simulated board; it knows the wire, the sample record and the
#                  catalogs' bit maps, never the host's documents
#   stimulus       stimulus programs: the document, its file, blocks and run             (no Qt)
#   platform_ui .. app_ui   the Qt halves, each above the model half of its own folder
set(QUILLON_LAYERS
    platform link records signals sequencer trace display performance shell app config sim
    platform_ui shell_ui display_ui trace_ui performance_ui config_ui app_ui
    tools
    stimulus stimulus_ui
    exerciser exerciser_ui)

set(QUILLON_USES_platform "")
set(QUILLON_USES_link platform)
set(QUILLON_USES_records platform)
set(QUILLON_USES_signals records link)
set(QUILLON_USES_sequencer records signals)
set(QUILLON_USES_trace signals sequencer)
set(QUILLON_USES_display trace)
set(QUILLON_USES_performance display)
set(QUILLON_USES_shell platform)
set(QUILLON_USES_app display shell)
set(QUILLON_USES_sim signals sequencer)
set(QUILLON_USES_config signals)
set(QUILLON_USES_stimulus trace)
set(QUILLON_USES_stimulus_ui stimulus trace_ui display_ui shell_ui)

set(QUILLON_USES_platform_ui platform)
set(QUILLON_USES_shell_ui shell platform_ui)
set(QUILLON_USES_display_ui display shell_ui)
set(QUILLON_USES_trace_ui display_ui trace shell_ui)
set(QUILLON_USES_config_ui config shell_ui)
set(QUILLON_USES_performance_ui display_ui performance shell_ui)
set(QUILLON_USES_app_ui app trace_ui display_ui shell_ui sim config_ui stimulus_ui performance_ui)

# The command-line programs use the model and the simulated board, never the windows.
set(QUILLON_USES_tools app sim config stimulus performance)
set(QUILLON_USES_exerciser records link)
set(QUILLON_USES_exerciser_ui exerciser display_ui shell_ui)
list(APPEND QUILLON_USES_app_ui exerciser_ui)
list(APPEND QUILLON_USES_tools exerciser)

# Protocol checking: anomaly detection and the backplane test, model and windows. The command-line
# programs run both and name the simulated backplane's faults by the boards' signal lists.
list(APPEND QUILLON_LAYERS checks checks_ui)
set(QUILLON_USES_checks signals)
set(QUILLON_USES_checks_ui checks shell_ui)
list(APPEND QUILLON_USES_app_ui checks_ui)
list(APPEND QUILLON_USES_tools checks)

# Layers whose folder does not exist yet: their libraries are placeholders without sources.
set(QUILLON_RESERVED_LAYERS)
