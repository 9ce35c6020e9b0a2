package com.brasslo.testhost;

import com.common.android.GameSurface;
import com.common.android.LaunchActivity;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicBoolean;

// The surface ended while the UI thread keeps handing it input: a child
// touching the screen as the activity finishes. The UI thread never stops
// touching (every MotionEvent action, several pointers, points that are not
// numbers, the back key, pause and resume) while the game's thread creates
// the game with a trace, runs a few frames and destroys it, again and again.
// A touch that reached the trace as it was freed crashed the process.
//
//   java -Djava.library.path=DIR -cp CLASSES DestroyRace PACKAGE OUT
//
// Exits 0 when every round ended with its trace whole.
public final class DestroyRace {
    private static final int ROUNDS = 6;

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: DestroyRace PACKAGE OUT");
            System.exit(2);
        }
        String packageDir = args[0];
        Path out = Paths.get(args[1]);
        Files.createDirectories(out.resolve("writable"));
        System.loadLibrary("brasslo");
        LaunchActivity activity = new LaunchActivity();
        activity.nativeInit();

        GameSurface surface = new GameSurface();
        ExecutorService gameThread =
            Executors.newSingleThreadExecutor(run -> new Thread(run, "GameThread"));
        AtomicBoolean touching = new AtomicBoolean(true);
        Thread ui = new Thread(() -> {
            Random random = new Random(30);
            int[] actions = {0, 1, 2, 3, 5, 6, 4, 99};
            float[] points = {0, 10, 500, 1026, -3, Float.NaN, Float.POSITIVE_INFINITY};
            while (touching.get()) {
                int action = actions[random.nextInt(actions.length)];
                surface.nativeTouch(action, random.nextInt(3), points[random.nextInt(points.length)],
                                    points[random.nextInt(points.length)]);
                switch (random.nextInt(40)) {
                    case 0: surface.nativeBack(); break;
                    case 1: surface.nativePause(); break;
                    case 2: surface.nativeResume(); break;
                    default: break;
                }
                // About a thousand a second: more than any touch screen sends.
                try {
                    Thread.sleep(1);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "UiThread");
        ui.start();

        List<String> failures = new ArrayList<>();
        try {
            for (int round = 0; round < ROUNDS; ++round) {
                Path trace = out.resolve("race-" + round + ".jsonl");
                final int frames = 20 + 7 * round;
                boolean played = gameThread.submit(() -> {
                    if (!surface.nativeCreate(1027, 768, packageDir,
                                              out.resolve("writable").toString(), trace.toString()))
                        return false;
                    // Frames at about the pace of a screen, so the touches land among them.
                    for (int i = 0; i < frames; ++i) {
                        surface.nativeFrames(1);
                        Thread.sleep(2);
                    }
                    surface.nativeDestroy();
                    return true;
                }).get();
                if (!played) {
                    failures.add("round " + round + ": the game did not start");
                    continue;
                }
                List<String> lines = Files.readAllLines(trace, StandardCharsets.UTF_8);
                String last = lines.isEmpty() ? "" : lines.get(lines.size() - 1);
                if (!last.contains("\"event\": \"end\", \"reason\": \"destroyed\""))
                    failures.add("round " + round + ": the trace ends with " + last);
                for (String line : lines)
                    if (!line.startsWith("{\"t\": ") || !line.endsWith("}"))
                        failures.add("round " + round + ": a broken trace line: " + line);
            }
        } finally {
            touching.set(false);
            ui.join();
            gameThread.shutdown();
        }
        activity.nativeFinalize();
        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("the surface was destroyed " + ROUNDS + " times under a stream of touches");
    }
}
