import { useEffect, useRef } from "react";
import { TitleBlink } from "./title-blink";

/** Keeps the tab title blinking with the unread count while signed in and the total is above 0. */
export function useUnreadTitleBlink(userId: number | undefined, total: number): void {
  const blink = useRef<TitleBlink | null>(null);
  useEffect(() => {
    const current = new TitleBlink();
    blink.current = current;
    return () => {
      current.dispose();
      blink.current = null;
    };
  }, []);
  useEffect(() => {
    blink.current?.update(userId === undefined ? 0 : total, window.location.pathname);
  }, [userId, total]);
}
