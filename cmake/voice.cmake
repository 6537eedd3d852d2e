# The spoken lines: assets/voice/*.txt read by festival and shaped by sox (tools/voicegen) into
# <build>/assets/sounds/voice/LANG/KEY.wav, beside the generated sounds. The tool makes again only the
# lines that changed, and fails when the clips' lengths drift from the committed table the scene
# generators time narration by. Android packs the host build's build/assets, so this runs on the host.
set(GAME_VOICE_DIR ${GAME_SOUND_DIR}/voice)
set(GAME_VOICE_LENGTHS ${PROJECT_SOURCE_DIR}/tools/voicegen/lengths.txt)
if(NOT ANDROID)
  find_package(Python3 COMPONENTS Interpreter)
  find_program(GAME_TEXT2WAVE text2wave)
  find_program(GAME_SOX sox)
endif()
if(ANDROID)
  add_custom_target(voice)
elseif(NOT Python3_Interpreter_FOUND OR NOT GAME_TEXT2WAVE OR NOT GAME_SOX)
  # A game without its voice would still build and pass for finished: the levels' prompts are missing.
  message(FATAL_ERROR "festival (text2wave) or sox is missing, so the game's voice cannot be made "
                      "(make deps installs them)")
else()
  file(GLOB GAME_VOICE_TEXT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/voice/*.txt)
  # Two lines at a time: a clean build of every line stays well under a minute on two cores.
  add_custom_command(OUTPUT ${GAME_VOICE_DIR}/.stamp
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/voicegen/voicegen.py
            ${PROJECT_SOURCE_DIR}/assets/voice ${GAME_VOICE_DIR} --lengths ${GAME_VOICE_LENGTHS} --jobs 2
    COMMAND ${CMAKE_COMMAND} -E touch ${GAME_VOICE_DIR}/.stamp
    DEPENDS ${GAME_VOICE_TEXT} ${PROJECT_SOURCE_DIR}/tools/voicegen/voicegen.py ${GAME_VOICE_LENGTHS}
    COMMENT "Speaking the game's lines")
  add_custom_target(voice ALL DEPENDS ${GAME_VOICE_DIR}/.stamp)
endif()
add_dependencies(sounds voice)

# The pipeline itself (a small text of its own) and the clips this build made.
if(GAME_TESTS AND NOT ANDROID AND NOT CMAKE_CROSSCOMPILING AND Python3_Interpreter_FOUND)
  add_test(NAME voicegen COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/voice/voicegen_test.py
                                 ${PROJECT_SOURCE_DIR} ${GAME_SOUND_DIR})
endif()
