package com.brasslo.testhost;

import java.util.ArrayList;
import java.util.List;

// Every call a test host receives, as "Class.method(arg, ...)", in arrival order.
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void record(String call, Object... args) {
        StringBuilder line = new StringBuilder(call).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(args[i] == null ? "null" : args[i].toString());
        }
        calls.add(line.append(')').toString());
    }

    // Returns the calls so far and forgets them.
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }
}
