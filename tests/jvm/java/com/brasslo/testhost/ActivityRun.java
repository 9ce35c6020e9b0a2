package com.brasslo.testhost;

import com.common.android.GameSurface;
import com.common.android.LaunchActivity;
import com.common.android.jni.ZuAds;
import com.common.android.jni.ZuSystemFunction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// The game as an app runs it: Java owns the process, loads libbrasslo.so,
// registers its host objects and drives the game as an activity would. The
// frames run on a thread of their own ("GameThread", the activity's drawing
// thread); touches, the back key, pause and resume come from this one (the
// activity's UI thread), some of them while frames run.
//
//   java -Djava.library.path=DIR -cp CLASSES ActivityRun PACKAGE OUT
//
// Exits 0 when every check holds; otherwise names each failed one.
public final class ActivityRun {
    private static final int WIDTH = 1027;
    private static final int HEIGHT = 768;
    private static final int FRAMES_A_SECOND = 60;
    // MotionEvent's actions.
    private static final int DOWN = 0;
    private static final int UP = 1;
    private static final int MOVE = 2;
    private static final int CANCEL = 3;
    private static final int POINTER_DOWN = 5;
    private static final int POINTER_UP = 6;

    private final List<String> failures = new ArrayList<>();
    private final ExecutorService gameThread =
        Executors.newSingleThreadExecutor(run -> new Thread(run, "GameThread"));
    private final GameSurface surface = new GameSurface();
    // Every call the Java hosts received, in order.
    private final List<String> received = new ArrayList<>();

    private ActivityRun() {}

    private void check(boolean holds, String what) {
        if (!holds) failures.add(what);
    }

    private <T> T onGameThread(Callable<T> work) throws Exception {
        return gameThread.submit(work).get();
    }

    private void seconds(double seconds) throws Exception {
        int frames = (int) Math.round(seconds * FRAMES_A_SECOND);
        check(onGameThread(() -> surface.nativeFrames(frames)), "the game ended early");
    }

    private float[] centreOf(String name) throws Exception {
        float[] at = onGameThread(() -> surface.nativeNodeCenter(name));
        if (at == null) failures.add("no " + name + " to touch");
        return at;
    }

    private boolean shows(String name) throws Exception {
        return onGameThread(() -> surface.nativeNodeCenter(name)) != null;
    }

    // A finger put on the named node and, a frame later, lifted (UP) or taken
    // over by the system (CANCEL: an edge swipe, a notification pulled down),
    // sent from this thread.
    private void press(String name, int end) throws Exception {
        float[] at = centreOf(name);
        if (at == null) return;
        surface.nativeTouch(DOWN, 0, at[0], at[1]);
        seconds(1.0 / FRAMES_A_SECOND);
        surface.nativeTouch(end, 0, at[0], at[1]);
    }

    private void tap(String name) throws Exception {
        press(name, UP);
    }

    // Nothing may come of it.
    private void cancelledPress(String name) throws Exception {
        press(name, CANCEL);
        seconds(0.5);
    }

    private static List<String> threadNames() {
        List<String> names = new ArrayList<>();
        for (Thread thread : Thread.getAllStackTraces().keySet()) names.add(thread.getName());
        return names;
    }

    private void play(String packageDir, Path out) throws Exception {
        Path trace = out.resolve("activity.jsonl");
        Path writable = out.resolve("writable");
        Files.createDirectories(writable);
        ZuSystemFunction.sdCardPath = out.resolve("sdcard").toString();

        System.loadLibrary("brasslo");
        LaunchActivity activity = new LaunchActivity();
        activity.nativeInit();
        ZuSystemFunction system = new ZuSystemFunction();
        system.nativeInit();
        ZuAds ads = new ZuAds();
        ads.nativeInit();
        Calls.take();

        // Past the desktop's caps: a side over 16384, or more pixels than a photo may hold.
        for (int[] size : new int[][] {{32768, 32768}, {16385, 100}, {16384, 16384}, {0, 768}})
            check(!onGameThread(() -> surface.nativeCreate(size[0], size[1], packageDir,
                                                             writable.toString(), "")),
                  "a " + size[0] + " x " + size[1] + " surface started");
        check(onGameThread(() -> surface.nativeCreate(WIDTH, HEIGHT, packageDir,
                                                        writable.toString(), trace.toString())),
              "the game did not start");
        check(!onGameThread(() -> surface.nativeCreate(WIDTH, HEIGHT, packageDir,
                                                         writable.toString(), "")),
              "a second game started beside the first");
        // The loading picture, then home; its more-games button reaches the host.
        seconds(3.5);
        // The press reaches the game on its own thread, at its next frame,
        // not on this one as it is made.
        tap("moregamesButton");
        received.addAll(Arrays.asList(Calls.take()));
        check(!received.contains("showMoreGame()"), "the game ran the press on the UI thread");
        seconds(0.5);

        // Away and back while the frames run on their own thread.
        Future<Boolean> running =
            gameThread.submit(() -> surface.nativeFrames(FRAMES_A_SECOND));
        surface.nativePause();
        check(running.get(), "the game ended in the background");
        seconds(0.5);
        surface.nativeResume();
        seconds(0.5);

        // A cancelled press on play is no press; nor are points off every
        // screen, which the game drops and says so.
        cancelledPress("playButton");
        check(shows("playButton"), "a cancelled press on play started the game");
        surface.nativeTouch(DOWN, 0, Float.NaN, Float.NaN);
        surface.nativeTouch(DOWN, 0, 10, Float.POSITIVE_INFINITY);
        seconds(0.1);

        // Play: the cut-scene, then the outfit choice; a cancelled press on
        // home asks nothing; the back key asks to start over, where a
        // cancelled YES throws nothing away and the question is declined;
        // an outfit, then on to the vehicles.
        tap("playButton");
        seconds(4.3);
        tap("clothes_3");
        seconds(0.3);
        cancelledPress("homeButton");
        check(!shows("negativeButton"), "a cancelled press on home asked to start over");
        surface.nativeBack();
        seconds(0.3);
        cancelledPress("positiveButton");
        check(shows("negativeButton"), "a cancelled YES answered the question");
        tap("negativeButton");
        seconds(0.4);
        tap("nextButton");
        // The pages' hint glides to the first page and stops.
        seconds(2.8);

        // Two fingers: the first holds a vehicle on its page, a second one
        // swipes across the screen below the vehicles, and the pages stay
        // where they are; the first lifted where it was is a tap that
        // chooses the vehicle.
        float[] car = centreOf("car_1");
        if (car != null) {
            final float below = HEIGHT * 0.92f;
            surface.nativeTouch(DOWN, 0, car[0], car[1]);
            seconds(1.0 / FRAMES_A_SECOND);
            surface.nativeTouch(POINTER_DOWN, 7, WIDTH * 0.9f, below);
            for (int i = 1; i <= 10; ++i) {
                surface.nativeTouch(MOVE, 0, car[0], car[1]);
                surface.nativeTouch(MOVE, 7, WIDTH * (0.9f - 0.08f * i), below);
                seconds(1.0 / FRAMES_A_SECOND);
            }
            surface.nativeTouch(POINTER_UP, 7, WIDTH * 0.1f, below);
            seconds(0.5);
            float[] after = centreOf("car_1");
            check(after != null && after[0] == car[0] && after[1] == car[1],
                  "a second finger swiped the pages the first held: car_1 from " + Arrays.toString(car)
                      + " to " + Arrays.toString(after));
            surface.nativeTouch(UP, 0, car[0], car[1]);
            seconds(0.5);
            check(shows("largeCar"), "the first finger's tap did not choose the vehicle");
        }
        check(onGameThread(() -> surface.nativeScreenshot(out.resolve("vehicles.png").toString())),
              "no screenshot of the vehicle choice");

        onGameThread(() -> {
            surface.nativeDestroy();
            return null;
        });
        check(!onGameThread(() -> surface.nativeFrames(1)), "frames ran after the game was destroyed");
        surface.nativeTouch(DOWN, 0, 10, 10);  // dropped: no game

        // An activity made again (after a rotation, or back from the task
        // list) starts the game afresh in the same process.
        check(onGameThread(() -> surface.nativeCreate(WIDTH, HEIGHT, packageDir,
                                                        writable.toString(), "")),
              "the game did not start again");
        seconds(3.5);
        check(onGameThread(() -> surface.nativeNodeCenter("playButton")) != null,
              "the game started again is not at home");
        onGameThread(() -> {
            surface.nativeDestroy();
            return null;
        });

        received.addAll(Arrays.asList(Calls.take()));
        List<String> calls = received;
        ads.nativeDestroy();
        system.nativeDestroy();
        activity.nativeFinalize();
        gameThread.shutdown();

        for (String call : new String[] {"removeAds()", "showMoreGame()", "requestInterstitialAds(0)",
                                         "requestInterstitialAds(1)", "requestAds()"})
            check(calls.contains(call), "the Java host did not get " + call + "; it got " + calls);
        // The looping sounds reach Java through the VM JNI_OnLoad cached, on
        // the game's thread (attached by Java, not by the library).
        long loops = calls.stream().filter(c -> c.startsWith("HostLoopSound.playLoopSound")).count();
        check(loops > 0, "no looping sound reached the Java host; it got " + calls);
        for (String call : calls)
            if (call.startsWith("HostLoopSound."))
                check(call.endsWith(", GameThread)"), "a looping sound off the game's thread: " + call);

        checkTrace(trace);
        // The game's thread was Java's own: no thread of the library's stays attached.
        List<String> threads = threadNames();
        check(!threads.contains("NativeThread"), "a native thread stays attached: " + threads);
    }

    private void checkTrace(Path trace) throws Exception {
        List<String> lines = Files.readAllLines(trace, StandardCharsets.UTF_8);
        List<String> scenes = new ArrayList<>();
        List<String> inputs = new ArrayList<>();
        Pattern scene = Pattern.compile("\"event\": \"scene\", \"name\": \"(\\w+)\"");
        Pattern input = Pattern.compile("\"event\": \"input\", \"kind\": \"(\\w+)\"");
        for (String line : lines) {
            Matcher m = scene.matcher(line);
            if (m.find()) scenes.add(m.group(1));
            m = input.matcher(line);
            if (m.find() && !inputs.contains(m.group(1))) inputs.add(m.group(1));
        }
        List<String> chain = Arrays.asList("LoadingScene", "HomeScene", "PersonChooseScene",
                                           "CarChooseScene");
        check(scenes.containsAll(chain) && scenes.indexOf("LoadingScene") == 0
                  && scenes.indexOf("HomeScene") < scenes.indexOf("PersonChooseScene")
                  && scenes.indexOf("PersonChooseScene") < scenes.lastIndexOf("CarChooseScene"),
              "scenes " + scenes + ", not the chain " + chain);
        check(inputs.containsAll(Arrays.asList("down", "up", "move", "cancel", "key", "background",
                                               "foreground")),
              "the trace's input was only " + inputs);
        check(lines.stream().anyMatch(l -> l.contains("\"event\": \"input\", \"kind\": \"down\"")
                                           && l.contains("\"finger\": 2")),
              "the second finger is not in the trace");
        for (String point : new String[] {"(nan, nan)", "(10, inf)"})
            check(lines.stream().anyMatch(l -> l.contains("surface: a finger down at " + point
                                                          + " is on no screen; dropped")),
                  "a finger down at " + point + " was not refused");
        String last = lines.isEmpty() ? "" : lines.get(lines.size() - 1);
        check(last.contains("\"event\": \"end\", \"reason\": \"destroyed\""),
              "the trace does not end with the game destroyed: " + last);
        check(lines.stream().anyMatch(l -> l.contains("\"event\": \"host\", \"name\": \"showMoreGame\"")),
              "no showMoreGame host call in the trace");
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: ActivityRun PACKAGE OUT");
            System.exit(2);
        }
        ActivityRun run = new ActivityRun();
        try {
            run.play(args[0], Paths.get(args[1]));
        } finally {
            run.gameThread.shutdownNow();
        }
        if (!run.failures.isEmpty()) {
            for (String failure : run.failures) System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("the Java-loaded library played its script");
    }
}
