import { cn } from "../../core/ui";

/** The platform's mark: Apple for "darwin…", Linux for "linux…", Windows for any other target. */
export function PlatformIcon({ target, className }: { target: string; className?: string }) {
  const look = cn("size-4 shrink-0", className);
  if (target.startsWith("darwin")) {
    return (
      <svg viewBox="0 0 24 24" className={look} fill="currentColor" aria-label="Apple" role="img">
        <path d="M16.4 12.6c0-2.4 2-3.5 2-3.6-1.1-1.6-2.8-1.8-3.4-1.8-1.4-.1-2.8.9-3.5.9s-1.8-.9-3-.8C7 7.3 5.6 8.2 4.8 9.6c-1.7 2.9-.4 7.2 1.2 9.5.8 1.1 1.7 2.4 2.9 2.4 1.2 0 1.6-.8 3-.8s1.8.8 3 .7c1.3 0 2.1-1.1 2.8-2.3.9-1.3 1.3-2.6 1.3-2.6s-2.6-1-2.6-3.9ZM14.1 5.6c.6-.8 1.1-1.8 1-2.9-.9 0-2 .6-2.7 1.4-.6.7-1.1 1.8-1 2.8 1 .1 2.1-.5 2.7-1.3Z" />
      </svg>
    );
  }
  if (target.startsWith("linux")) {
    return (
      <svg viewBox="0 0 24 24" className={look} fill="currentColor" aria-label="Linux" role="img">
        <path d="M12 2c-2.2 0-3.6 1.9-3.6 4.5 0 1.4.3 2.3-.6 3.8C6.6 12.2 5 14.5 5 17c0 .6.1 1.1.3 1.6-.8.4-1.3.9-1.3 1.5 0 1 1.6 1.9 4 1.9 1.3 0 2.4-.3 3-.8.3.1.7.1 1 .1s.7 0 1-.1c.6.5 1.7.8 3 .8 2.4 0 4-.9 4-1.9 0-.6-.5-1.1-1.3-1.5.2-.5.3-1 .3-1.6 0-2.5-1.6-4.8-2.8-6.7-.9-1.5-.6-2.4-.6-3.8C15.6 3.9 14.2 2 12 2Zm-1.5 4a.8 1 0 1 1 0 2 .8 1 0 0 1 0-2Zm3 0a.8 1 0 1 1 0 2 .8 1 0 0 1 0-2ZM12 9l1.6 1-1.6 1-1.6-1L12 9Zm0 3.5c1.9 0 3 2 3 4.5 0 1.5-1.3 2.5-3 2.5s-3-1-3-2.5c0-2.5 1.1-4.5 3-4.5Z" />
      </svg>
    );
  }
  return (
    <svg viewBox="0 0 24 24" className={look} fill="currentColor" aria-label="Windows" role="img">
      <path d="M3 5.1 10.4 4v7.2H3V5.1Zm8.3-1.2L21 2.5v8.7h-9.7V3.9ZM3 12.8h7.4V20L3 18.9v-6.1Zm8.3 0H21v8.7l-9.7-1.4v-7.3Z" />
    </svg>
  );
}
