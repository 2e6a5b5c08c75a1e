import { Children, useEffect, type ReactNode } from "react";

function titleText(children: ReactNode): string {
  return Children.toArray(children)
    .map((child) => (typeof child === "string" || typeof child === "number" ? String(child) : ""))
    .join("");
}

/** Sets the window title while mounted and puts the previous one back when it leaves. */
export function PageTitle({ children }: { children: ReactNode }) {
  const text = titleText(children);
  useEffect(() => {
    if (!text) return;
    const previous = document.title;
    document.title = text;
    return () => {
      document.title = previous;
    };
  }, [text]);
  return null;
}
