import type { CardStatusState } from "./status-transitions";

/** The 16 px marks of the three states: a filled green check, a half-filled blue ring, a grey ring. */
export function StatusIcon({ state, size = 16 }: { state: CardStatusState; size?: number }) {
  if (state === "completed") {
    return (
      <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden>
        <circle cx="8" cy="8" r="8" fill="#35a956" />
        <path d="M4.5 8.3 7 10.7 11.5 5.8" fill="none" stroke="#fff" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" />
      </svg>
    );
  }
  if (state === "in_progress") {
    return (
      <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden>
        <circle cx="8" cy="8" r="7" fill="none" stroke="#3b82f6" strokeWidth="2" />
        <path d="M8 3.5a4.5 4.5 0 0 1 0 9Z" fill="#3b82f6" />
      </svg>
    );
  }
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden>
      <circle cx="8" cy="8" r="7" fill="none" stroke="#999" strokeWidth="1.5" />
    </svg>
  );
}

export const STATUS_LOOK: Record<CardStatusState, { key: string; text: string; color: string }> = {
  completed: { key: "completed_text", text: "Concluída", color: "#22c55e" },
  in_progress: { key: "in_progress", text: "Em progresso", color: "#3b82f6" },
  pending: { key: "pending_item", text: "Pendente", color: "#9ca3af" },
};
