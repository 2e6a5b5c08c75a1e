import type { ReactNode } from "react";
import { cn } from "../../core/ui";
import { useEnvironmentContext } from "../../environments";

export interface EnvironmentChatLayoutProps {
  children: ReactNode;
  /** The environment chat's panel; rendered only while the panel is open. */
  renderPanel?: (close: () => void) => ReactNode;
}

/** An environment view with the chat panel to its right, closed at zero width. */
export function EnvironmentChatLayout({ children, renderPanel }: EnvironmentChatLayoutProps) {
  const { isChatOpen, setChatOpen } = useEnvironmentContext();
  const open = isChatOpen && renderPanel !== undefined;
  return (
    <div data-slot="environment-chat-layout" className="flex min-h-0 min-w-0 flex-1">
      <div className="flex min-h-0 min-w-0 flex-1 flex-col">{children}</div>
      <aside
        data-slot="environment-chat-panel"
        aria-hidden={!open}
        className={cn(
          "min-h-0 shrink-0 overflow-hidden transition-[width,opacity,margin] duration-300",
          open ? "w-full opacity-100 md:ml-3 md:w-[320px] lg:w-[350px]" : "w-0 opacity-0",
        )}
      >
        {open && renderPanel(() => setChatOpen(false))}
      </aside>
    </div>
  );
}
