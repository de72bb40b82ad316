# The engine's managed assemblies (a game adds its own with
# vorlan_add_assembly), compiled with Mono's C# compiler (mcs) against the
# runtime's 4.x profile into build/Managed. Each gets its debug symbols
# (<name>.dll.mdb) so that logged script exceptions carry file and line; the
# file names in them are relative to the source root, like the engine's own
# log lines. The data folders copy them from there (Tools/CMakeLists.txt,
# Tests/CMakeLists.txt).

find_program(VORLAN_MCS mcs REQUIRED)
set(VORLAN_MANAGED_OUTPUT ${CMAKE_BINARY_DIR}/Managed)

# vorlan_add_assembly(NAME SOURCES file.cs... [GENERATED file.cs...]
#                     [REFERENCES assembly...]):
# builds NAME.dll and NAME.dll.mdb from the sources (relative to the source
# root) and the generated sources (absolute paths in the build folder);
# REFERENCES name other assemblies of this build.
function(vorlan_add_assembly name)
  cmake_parse_arguments(ARG "" "" "SOURCES;GENERATED;REFERENCES" ${ARGN})
  set(dll ${VORLAN_MANAGED_OUTPUT}/${name}.dll)
  list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  list(APPEND ARG_SOURCES ${ARG_GENERATED})
  set(references)
  set(referencedFiles)
  foreach(reference IN LISTS ARG_REFERENCES)
    list(APPEND references -r:${VORLAN_MANAGED_OUTPUT}/${reference}.dll)
    list(APPEND referencedFiles ${VORLAN_MANAGED_OUTPUT}/${reference}.dll)
  endforeach()
  add_custom_command(
    OUTPUT ${dll} ${dll}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLAN_MANAGED_OUTPUT}
    COMMAND ${VORLAN_MCS} -nologo -target:library -debug -optimize+ -warnaserror+
      -pathmap:${PROJECT_SOURCE_DIR}/Managed/=Managed/,${PROJECT_SOURCE_DIR}/Game/=Game/,${VORLAN_GENERATED_DIR}/=Generated/
      -out:${dll} ${references} ${ARG_SOURCES}
    DEPENDS ${ARG_SOURCES} ${referencedFiles}
    COMMENT "Compiling the managed assembly ${name}.dll"
    VERBATIM
  )
endfunction()

# The engine's managed API, with the declarations of every internal call
# generated from Runtime/Export/InternalCalls.txt (cmake/InternalCalls.cmake).
vorlan_add_assembly(VorlanEngine GENERATED ${VORLAN_INTERNAL_CALLS_CS} SOURCES
  Managed/VorlanEngine/Animation.cs
  Managed/VorlanEngine/AnimationCurve.cs
  Managed/VorlanEngine/AnimationEvent.cs
  Managed/VorlanEngine/AssemblyInfo.cs
  Managed/VorlanEngine/Application.cs
  Managed/VorlanEngine/AssetBundle.cs
  Managed/VorlanEngine/AttributeHelperEngine.cs
  Managed/VorlanEngine/AudioSource.cs
  Managed/VorlanEngine/Attributes.cs
  Managed/VorlanEngine/BoneWeight.cs
  Managed/VorlanEngine/Bounds.cs
  Managed/VorlanEngine/BuiltinScripts.cs
  Managed/VorlanEngine/Camera.cs
  Managed/VorlanEngine/Color.cs
  Managed/VorlanEngine/Component.cs
  Managed/VorlanEngine/Debug.cs
  Managed/VorlanEngine/EngineClasses.cs
  Managed/VorlanEngine/FloatBits.cs
  Managed/VorlanEngine/Font.cs
  Managed/VorlanEngine/GameObject.cs
  Managed/VorlanEngine/Event.cs
  Managed/VorlanEngine/GUI.cs
  Managed/VorlanEngine/GUIClip.cs
  Managed/VorlanEngine/GUIContent.cs
  Managed/VorlanEngine/GUIControls.cs
  Managed/VorlanEngine/GUIElements.cs
  Managed/VorlanEngine/GUILayoutEntry.cs
  Managed/VorlanEngine/GUILayoutUtility.cs
  Managed/VorlanEngine/GUISkin.cs
  Managed/VorlanEngine/GUIStyle.cs
  Managed/VorlanEngine/GUITextEditor.cs
  Managed/VorlanEngine/GUITextFields.cs
  Managed/VorlanEngine/GUIUtility.cs
  Managed/VorlanEngine/GUIWindows.cs
  Managed/VorlanEngine/Input.cs
  Managed/VorlanEngine/KeyCode.cs
  Managed/VorlanEngine/LightmapPack.cs
  Managed/VorlanEngine/Material.cs
  Managed/VorlanEngine/MaterialPropertyBlock.cs
  Managed/VorlanEngine/Mathf.cs
  Managed/VorlanEngine/Matrix4x4.cs
  Managed/VorlanEngine/Mesh.cs
  Managed/VorlanEngine/MonoBehaviour.cs
  Managed/VorlanEngine/Networking.cs
  Managed/VorlanEngine/Object.cs
  Managed/VorlanEngine/Particles.cs
  Managed/VorlanEngine/Joints.cs
  Managed/VorlanEngine/Physics.cs
  Managed/VorlanEngine/Plane.cs
  Managed/VorlanEngine/PlayerPrefs.cs
  Managed/VorlanEngine/Quaternion.cs
  Managed/VorlanEngine/Random.cs
  Managed/VorlanEngine/Ray.cs
  Managed/VorlanEngine/Rect.cs
  Managed/VorlanEngine/RefCounted.cs
  Managed/VorlanEngine/Resources.cs
  Managed/VorlanEngine/ScriptPass.cs
  Managed/VorlanEngine/SetupCoroutine.cs
  Managed/VorlanEngine/Space.cs
  Managed/VorlanEngine/StackTraceUtility.cs
  Managed/VorlanEngine/TextAsset.cs
  Managed/VorlanEngine/Texture.cs
  Managed/VorlanEngine/Transform.cs
  Managed/VorlanEngine/ValueTypes.cs
  Managed/VorlanEngine/Vector2.cs
  Managed/VorlanEngine/Vector3.cs
  Managed/VorlanEngine/Vector4.cs
  Managed/VorlanEngine/VorlanException.cs
  Managed/VorlanEngine/WWW.cs
  Managed/VorlanEngine/YieldInstructions.cs
  Managed/VorlanEngine/iPhoneInput.cs
)

# Our own minimal Boo runtime: only what the script language's runtime
# library calls (extension registration, enumerating any object, join).
vorlan_add_assembly(Boo.Lang SOURCES
  Managed/Boo.Lang/AssemblyInfo.cs
  Managed/Boo.Lang/Builtins.cs
  Managed/Boo.Lang/RuntimeServices.cs
)

# The script language's runtime library.
vorlan_add_assembly(VorlanScript.Lang REFERENCES Boo.Lang SOURCES
  Managed/VorlanScript.Lang/Array.cs
  Managed/VorlanScript.Lang/AssemblyInfo.cs
  Managed/VorlanScript.Lang/Extensions.cs
  Managed/VorlanScript.Lang/ListUpdateableEnumerator.cs
  Managed/VorlanScript.Lang/VorlanRuntimeServices.cs
)

# The C# tests run inside the engine host (Tests/ScriptHost), and the
# managed fixtures of the native script-host tests and benchmarks.
vorlan_add_assembly(VorlanTests REFERENCES VorlanEngine Boo.Lang VorlanScript.Lang SOURCES
  Managed/Tests/Framework/Assert.cs
  Managed/Tests/Framework/ConsoleText.cs
  Managed/Tests/Framework/Native.cs
  Managed/Tests/Framework/TestScene.cs
  Managed/Tests/Fixtures/AnimationScripts.cs
  Managed/Tests/Fixtures/AudioScripts.cs
  Managed/Tests/Fixtures/BehaviourScripts.cs
  Managed/Tests/Fixtures/BenchmarkTarget.cs
  Managed/Tests/Fixtures/BindingScripts.cs
  Managed/Tests/Fixtures/CallTarget.cs
  Managed/Tests/Fixtures/CoroutineScripts.cs
  Managed/Tests/Fixtures/DownloadScripts.cs
  Managed/Tests/Fixtures/GUIScripts.cs
  Managed/Tests/Fixtures/ParticleScripts.cs
  Managed/Tests/Fixtures/JointScripts.cs
  Managed/Tests/Fixtures/PhysicsScripts.cs
  Managed/Tests/Fixtures/PrefabScripts.cs
  Managed/Tests/Fixtures/RenderingScripts.cs
  Managed/Tests/Fixtures/ScriptClasses.cs
  Managed/Tests/Fixtures/ScriptFieldScripts.cs
  Managed/Tests/Fixtures/ScriptHostScripts.cs
  Managed/Tests/Fixtures/ShaderTexts.cs
  Managed/Tests/Fixtures/Spinner.cs
  Managed/Tests/Fixtures/Vector3Benchmark.cs
  Managed/Tests/AnimationCurveBindingTests.cs
  Managed/Tests/AnimationComponentTests.cs
  Managed/Tests/AnimationStateBindingTests.cs
  Managed/Tests/ApplicationBindingTests.cs
  Managed/Tests/AttributeHelperEngineTests.cs
  Managed/Tests/AudioBindingTests.cs
  Managed/Tests/BindingConventionTests.cs
  Managed/Tests/BindingExceptionTests.cs
  Managed/Tests/CameraBindingTests.cs
  Managed/Tests/ComponentBindingTests.cs
  Managed/Tests/CoroutineTests.cs
  Managed/Tests/EngineObjectApiTests.cs
  Managed/Tests/FinalizerTests.cs
  Managed/Tests/FirstSceneAnimationTests.cs
  Managed/Tests/FirstScenePixelTests.cs
  Managed/Tests/GameObjectBindingTests.cs
  Managed/Tests/GUIControlTests.cs
  Managed/Tests/GUIDrawingTests.cs
  Managed/Tests/GUIElementBindingTests.cs
  Managed/Tests/GUILayoutTests.cs
  Managed/Tests/GUIPassTests.cs
  Managed/Tests/GUITextEditorTests.cs
  Managed/Tests/GUITextFieldTests.cs
  Managed/Tests/GUIWindowTests.cs
  Managed/Tests/GraphicsBindingTests.cs
  Managed/Tests/InputBindingTests.cs
  Managed/Tests/LightBindingTests.cs
  Managed/Tests/LineTrailBindingTests.cs
  Managed/Tests/MaterialBindingTests.cs
  Managed/Tests/MathBindingTests.cs
  Managed/Tests/MathValueTypeTests.cs
  Managed/Tests/MeshBindingTests.cs
  Managed/Tests/MeshFilterBindingTests.cs
  Managed/Tests/TextBindingTests.cs
  Managed/Tests/NetworkingBindingTests.cs
  Managed/Tests/ObjectBindingTests.cs
  Managed/Tests/ParticleBindingTests.cs
  Managed/Tests/ParticleRendererBindingTests.cs
  Managed/Tests/JointTests.cs
  Managed/Tests/PhysicsBindingTests.cs
  Managed/Tests/CharacterControllerTests.cs
  Managed/Tests/PhysicsMessageTests.cs
  Managed/Tests/MeshColliderBindingTests.cs
  Managed/Tests/PhysicsQueryBindingTests.cs
  Managed/Tests/PhysicsWakeTests.cs
  Managed/Tests/WheelColliderTests.cs
  Managed/Tests/PlayerPrefsBindingTests.cs
  Managed/Tests/PrefabAssetTests.cs
  Managed/Tests/ProjectorTests.cs
  Managed/Tests/RandomBindingTests.cs
  Managed/Tests/RendererBindingTests.cs
  Managed/Tests/ResourceBindingTests.cs
  Managed/Tests/ScriptBehaviourTests.cs
  Managed/Tests/ScriptFieldTests.cs
  Managed/Tests/LensFlareTests.cs
  Managed/Tests/ScriptPassTests.cs
  Managed/Tests/SkyboxTests.cs
  Managed/Tests/SetupCoroutineTests.cs
  Managed/Tests/StackTraceUtilityTests.cs
  Managed/Tests/SystemInfoBindingTests.cs
  Managed/Tests/TextureBindingTests.cs
  Managed/Tests/TimeDebugBindingTests.cs
  Managed/Tests/TouchInputBindingTests.cs
  Managed/Tests/TransformBindingTests.cs
  Managed/Tests/VorlanScriptLangTests.cs
  Managed/Tests/WWWBindingTests.cs
  Managed/Tests/WrapperTests.cs
)

add_custom_target(VorlanManaged ALL DEPENDS
  ${VORLAN_MANAGED_OUTPUT}/Boo.Lang.dll
  ${VORLAN_MANAGED_OUTPUT}/VorlanScript.Lang.dll
  ${VORLAN_MANAGED_OUTPUT}/VorlanEngine.dll
  ${VORLAN_MANAGED_OUTPUT}/VorlanTests.dll
)

# vorlan_copy_assemblies(FOLDER OUT name...): copies each named assembly
# and its debug symbols into a data folder; OUT receives the copied files, for
# the target that builds the folder to depend on.
function(vorlan_copy_assemblies folder out)
  set(copies)
  foreach(name IN LISTS ARGN)
    foreach(file ${name}.dll ${name}.dll.mdb)
      add_custom_command(
        OUTPUT ${folder}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${VORLAN_MANAGED_OUTPUT}/${file} ${folder}/${file}
        DEPENDS ${VORLAN_MANAGED_OUTPUT}/${file} VorlanManaged
        VERBATIM
      )
      list(APPEND copies ${folder}/${file})
    endforeach()
  endforeach()
  set(${out} ${copies} PARENT_SCOPE)
endfunction()

# The data folder the C# tests run on (written by Tests/CMakeLists.txt); the
# native script-host tests and benchmarks load the assemblies from it too.
set(VORLAN_SCRIPT_TEST_DATA ${CMAKE_BINARY_DIR}/Tests/ScriptHostBundle/Data)
# What a test that starts the managed runtime runs with: under the
# sanitizers the runtime's own allocations still held at exit are not
# reported as leaks, and no debugger dump when it crashes. (The GoogleTest
# executables take only the first, one value; their test support sets
# MONO_DEBUG itself.) The player and script-host runs also go without Mesa's
# shader disk cache: its writer thread is the one thread still finishing
# while the process exits, which is when the leak check stops every thread
# to scan it, and the sanitizer's thread tracer has crashed at such exits.
set(VORLAN_MONO_LEAK_SUPPRESSIONS LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/Tests/MonoLeaks.supp)
set(VORLAN_MONO_TEST_ENVIRONMENT ${VORLAN_MONO_LEAK_SUPPRESSIONS} MONO_DEBUG=no-gdb-backtrace MESA_SHADER_CACHE_DISABLE=true)
