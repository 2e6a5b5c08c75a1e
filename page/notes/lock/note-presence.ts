import { useEffect, useRef } from "react";
import { bindGlobalHandlers, channelName, releaseChannel, retainChannel, type PushHandlerMap } from "../../core/push";

/** The presence channel of a saved note in a company; none for a temporary note. */
export function notePresenceChannel(enterpriseId: number | string | undefined, noteId: number): string | null {
  if (!(noteId > 0) || enterpriseId === undefined || enterpriseId === "") return null;
  return channelName(`presence-enterprise.${enterpriseId}.note.${noteId}`);
}

/**
 * Holds a note's presence channel while mounted and hands its events (under
 * their names with and without the leading ".") to the latest handlers. The
 * channel registry counts the holders, so several hooks share one subscription.
 */
export function useNotePresence(name: string | null, handlers: PushHandlerMap, onHeld?: (channel: ReturnType<typeof retainChannel>) => void) {
  const latest = useRef({ handlers, onHeld });
  useEffect(() => {
    latest.current = { handlers, onHeld };
  });
  useEffect(() => {
    if (name === null) return;
    const channel = retainChannel(name);
    const unbind = bindGlobalHandlers(channel, () => latest.current.handlers);
    latest.current.onHeld?.(channel);
    return () => {
      unbind();
      releaseChannel(name);
    };
  }, [name]);
}
