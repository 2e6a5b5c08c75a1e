import { useEffect, useRef, type ReactNode } from "react";
import { Button } from "../../core/ui";
import { TaskDetailsPanel } from "../../cards";
import { wpInitials, type WpContact } from "../api/wp-records";
import { formatPhone } from "../phone/format-phone";
import { formatWireTime } from "../../core/time";

export type SidePanel = "details" | "profile" | null;

// Presses inside these belong to the panel's own popovers, menus and dialogs, which render outside it.
const KEEPS_OPEN = '[data-radix-popper-content-wrapper], [role="dialog"], [role="menu"], [role="listbox"], [role="tooltip"], [data-sonner-toaster]';

interface PanelFrameProps {
  title: string;
  closeLabel: string;
  onClose: () => void;
  onOpenCard?: () => void;
  /** Presses on it do not count as outside (the toggle that opens the panel). */
  toggleSelector?: string;
  children: ReactNode;
}

/** A panel sliding in from the right, closed by a press outside it. */
function PanelFrame({ title, closeLabel, onClose, onOpenCard, toggleSelector, children }: PanelFrameProps) {
  const box = useRef<HTMLElement>(null);
  useEffect(() => {
    const close = (event: PointerEvent) => {
      const target = event.target as Element | null;
      if (!target || box.current?.contains(target) || target.closest(KEEPS_OPEN)) return;
      if (toggleSelector && target.closest(toggleSelector)) return;
      onClose();
    };
    document.addEventListener("pointerdown", close);
    return () => document.removeEventListener("pointerdown", close);
  }, [onClose, toggleSelector]);
  return (
    <aside ref={box} aria-label={title} className="absolute inset-y-0 right-0 z-20 flex w-96 max-w-full animate-in slide-in-from-right flex-col border-l bg-background shadow-xl duration-250">
      <header className="flex items-center gap-2 border-b px-4 py-3">
        <h2 className="flex-1 font-semibold">{title}</h2>
        {onOpenCard && (
          <Button size="sm" variant="outline" onClick={onOpenCard}>
            Abrir card
          </Button>
        )}
        <Button size="sm" variant="ghost" aria-label={closeLabel} onClick={onClose}>
          ×
        </Button>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto">{children}</div>
    </aside>
  );
}

export function WpDetailsPanel({ cardUuid, readOnly, onClose, onOpenCard }: { cardUuid: string | null; readOnly: boolean; onClose: () => void; onOpenCard?: () => void }) {
  return (
    <PanelFrame title="Detalhes do contato" closeLabel="Fechar detalhes" onClose={onClose} onOpenCard={onOpenCard} toggleSelector="[data-details-toggle]">
      <TaskDetailsPanel cardUuid={cardUuid} isOpen isPanelOpen bare hideHeader hideBorders hideName isReadOnly={readOnly} showSkeleton={!cardUuid} />
    </PanelFrame>
  );
}

const registeredAt = (value: string): string => formatWireTime(value);

interface Person {
  id?: unknown;
  name?: unknown;
}

export function WpProfilePanel({ contact, onClose, onOpenCard }: { contact: WpContact; onClose: () => void; onOpenCard?: () => void }) {
  const people = (Array.isArray(contact.responsibles) ? contact.responsibles : []) as Person[];
  const email = typeof contact.email === "string" && contact.email !== "" ? contact.email : null;
  const column = contact.column;
  return (
    <PanelFrame title="Perfil" closeLabel="Fechar perfil" onClose={onClose} onOpenCard={onOpenCard}>
      <div className="flex flex-col items-center gap-2 p-6">
        <span className="flex size-20 items-center justify-center rounded-full bg-emerald-600 text-2xl font-semibold text-white">{wpInitials(contact.name)}</span>
        <p className="text-lg font-semibold">{contact.name || "Sem Nome"}</p>
        {column?.name ? (
          <span className="flex items-center gap-1 text-xs">
            <span className="size-2 rounded-full" style={{ backgroundColor: String(column.color ?? "#94a3b8") }} />
            {String(column.name)}
          </span>
        ) : null}
      </div>
      <dl className="flex flex-col gap-3 px-6 pb-6 text-sm">
        {contact.phone && (
          <>
            <dt className="font-medium">Informações de contato</dt>
            <dd>
              Telefone:{" "}
              <a className="underline" href={`tel:+${contact.phone.replace(/\D+/g, "")}`}>
                {formatPhone(contact.phone)}
              </a>
            </dd>
            <dd>
              Email:{" "}
              {email ? (
                <a className="underline" href={`mailto:${encodeURIComponent(email)}`}>
                  {email}
                </a>
              ) : (
                "Sem email cadastrado"
              )}
            </dd>
          </>
        )}
        <dt className="font-medium">Responsável</dt>
        <dd>{people.length === 0 ? "Sem responsável definido" : people.map((person) => String(person.name || "Sem nome")).join(", ")}</dd>
        <dt className="font-medium">Cadastrado em</dt>
        <dd>{registeredAt(contact.created_at)}</dd>
      </dl>
    </PanelFrame>
  );
}

/** What shows instead of the inbox while no number of the environment is connected. */
export function NoNumberConnected({ isMember, onConnect }: { isMember: boolean; onConnect: () => void }) {
  return (
    <div className="m-auto flex max-w-md flex-col items-center gap-3 p-8 text-center">
      <h2 className="text-lg font-semibold">Nenhum número conectado</h2>
      <p className="text-sm text-muted-foreground">
        Você ainda não conectou nenhum número de WhatsApp. Conecte um número para começar a receber mensagens e organizar seus contatos.
      </p>
      {isMember ? <p className="text-sm text-muted-foreground">Peça a um admin para conectar um número.</p> : <Button onClick={onConnect}>Conectar Agora</Button>}
    </div>
  );
}
