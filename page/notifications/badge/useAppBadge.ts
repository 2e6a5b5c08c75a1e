import { useEffect, useRef } from "react";
import { isDesktop, setDockBadge } from "../../desktop-bridge";
import { badgeLabel, type BadgeChat } from "./badge-label";

/** Keeps the shell's badge in step with the chat map; in a browser it does nothing. */
export function useAppBadge(chats: Readonly<Record<string, BadgeChat>>): void {
  // the map changes on every typing or presence event; the shell hears only new labels
  const sent = useRef<string | null | undefined>(undefined);
  useEffect(() => {
    if (!isDesktop()) return;
    const label = badgeLabel(Object.values(chats));
    if (label === sent.current) return;
    sent.current = label;
    void setDockBadge(label);
  }, [chats]);
}
