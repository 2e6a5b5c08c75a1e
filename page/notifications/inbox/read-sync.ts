import { useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { z } from "zod";
import { markReadInCache } from "./notification-cache";

export const READ_SYNC_CHANNEL = "vorn:notifications";

const Message = z.union([z.object({ type: z.literal("verify"), id: z.number() }), z.object({ type: z.literal("verify-all") })]);
export type ReadSyncMessage = z.infer<typeof Message>;

let channel: BroadcastChannel | null | undefined;

/** This tab's one channel to the others; null where the browser has none. */
function readChannel(): BroadcastChannel | null {
  if (channel === undefined) channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(READ_SYNC_CHANNEL) : null;
  return channel;
}

export function postReadSync(message: ReadSyncMessage): void {
  readChannel()?.postMessage(message);
}

/** Read marks made in another tab reach this tab's cache without a request. */
export function useNotificationReadSync(): void {
  const queryClient = useQueryClient();
  useEffect(() => {
    const target = readChannel();
    if (!target) return;
    const onMessage = (event: MessageEvent) => {
      const parsed = Message.safeParse(event.data);
      if (!parsed.success) return;
      markReadInCache(queryClient, parsed.data.type === "verify" ? parsed.data.id : "all");
    };
    target.addEventListener("message", onMessage);
    return () => target.removeEventListener("message", onMessage);
  }, [queryClient]);
}
