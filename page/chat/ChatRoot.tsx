import { useEffect, type ReactNode } from "react";
import { lazyPart } from "../core/boot/lazy-named";
import { ChatProvider } from "./ChatProvider";
import { registerScheduleDialog } from "./composer/schedule-entry";
import { ScheduledNoticeProvider } from "./scheduled/ScheduledNoticeProvider";

// Both load with the first composer that shows them.
const Dialog = lazyPart(() => import("./scheduled/ComposerScheduleDialog"), "ComposerScheduleDialog");
const Notice = lazyPart(() => import("./scheduled/ScheduledComposerNotice"), "ScheduledComposerNotice");

/** The chat context, the scheduled-message notices around every route, and scheduling lent to the composer. */
export function ChatRoot({ children }: { children: ReactNode }) {
  useEffect(() => registerScheduleDialog({ Dialog, Notice }), []);
  return (
    <ChatProvider>
      <ScheduledNoticeProvider>{children}</ScheduledNoticeProvider>
    </ChatProvider>
  );
}
