import { useCallback, useEffect, useRef } from "react";
import { whatsappService } from "../api/wp-service";
import { simulatedTypingMs, TYPING_IDLE_MS } from "./typing-delay";

type Id = string | number | null | undefined;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Typing and recording shown to the contact; each signal is sent only when its value changes, and failures are silent. */
export function useWpPresenceSignals(numberId: Id, conversationId: Id) {
  const last = useRef<{ typing?: boolean; recording?: boolean }>({});
  const stopTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const target = useRef({ numberId, conversationId });

  useEffect(() => {
    target.current = { numberId, conversationId };
    last.current = {};
    clearTimeout(stopTimer.current);
    return () => clearTimeout(stopTimer.current);
  }, [numberId, conversationId]);

  const signal = useCallback((kind: "typing" | "recording", value: boolean) => {
    const { numberId: n, conversationId: c } = target.current;
    if (!n || !c || last.current[kind] === value) return;
    last.current[kind] = value;
    const send = kind === "typing" ? whatsappService.setConversationTyping : whatsappService.setConversationRecording;
    send(n, c, value).catch(() => undefined);
  }, []);

  const handleComposerTyping = useCallback(
    (text: string) => {
      clearTimeout(stopTimer.current);
      if (text.trim() === "") {
        signal("typing", false);
        return;
      }
      signal("typing", true);
      stopTimer.current = setTimeout(() => signal("typing", false), TYPING_IDLE_MS);
    },
    [signal],
  );

  const simulateTypingBeforeSend = useCallback(
    async (text: string) => {
      clearTimeout(stopTimer.current);
      signal("typing", true);
      await wait(simulatedTypingMs(text));
      signal("typing", false);
    },
    [signal],
  );

  const setRecordingPresence = useCallback((recording: boolean) => signal("recording", recording), [signal]);

  return { handleComposerTyping, simulateTypingBeforeSend, setRecordingPresence };
}
