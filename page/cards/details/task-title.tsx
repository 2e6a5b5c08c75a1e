// The open card's title, edited in place: a cleared title comes back and
// sends nothing, an unchanged one sends nothing, any other is saved through
// the card update.
import { useEffect, useRef, useState } from "react";
import { i18n } from "../../core/translations/translations";
import { cn } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useAuth } from "../../auth";
import { showForbiddenToast } from "../../companies";
import { serverIdOf, type Card } from "../card-record";
import { useUpdateCardMutation } from "../update/use-update-card";
import { TEXT_LIMITS, pasteGuard } from "../../core/limits";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

export interface TaskTitleProps {
  /** The open card, or undefined while it is not in any cache. */
  card: Card | undefined;
  cardUuid: string;
  loading: boolean;
  canEdit: boolean;
}

export function TaskTitle({ card, cardUuid, loading, canEdit }: TaskTitleProps) {
  const { user } = useAuth();
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(card?.title ?? "");
  const area = useRef<HTMLTextAreaElement>(null);
  const update = useUpdateCardMutation(card?.id ?? cardUuid, {}, cardUuid);

  // another card in the same frame: the edit of the previous one ends
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setEditing(false);
  }, [cardUuid]);

  useEffect(() => {
    if (editing) area.current?.focus();
  }, [editing]);

  if (!card && loading) return <div aria-hidden className="h-7 w-2/3 animate-pulse rounded bg-muted" />;
  if (!card) {
    return (
      <p data-slot="task-details-title" className="text-sm text-muted-foreground">
        {t("card_not_loaded_offline", "Este card ainda não carregou nesta rede. Fique online um instante para abri-lo.")}
      </p>
    );
  }

  const save = () => {
    setEditing(false);
    if (!user) return;
    const title = draft.trim();
    if (title === "") {
      setDraft(card.title ?? "");
      return;
    }
    if (title === (card.title ?? "").trim()) return;
    if (serverIdOf(card.id) === undefined && !card.uuid) {
      toast.error(t("card_not_loaded_offline_edit", "Este card ainda não carregou nesta rede. Fique online um instante antes de editar."));
      return;
    }
    update.mutate(
      { name: title },
      {
        onError: (error) => {
          setDraft(card.title ?? "");
          if (!showForbiddenToast(error)) toast.error(t("error_updating_task", "Erro ao atualizar tarefa"));
        },
      },
    );
  };

  if (editing) {
    return (
      <textarea
        ref={area}
        aria-label={t("task_name", "Nome da tarefa")}
        value={draft}
        rows={1}
        maxLength={TEXT_LIMITS.card_title}
        onPaste={pasteGuard(TEXT_LIMITS.card_title)}
        onChange={(e) => setDraft(e.target.value)}
        onKeyDown={(e) => {
          // a title is one line: Enter ends the edit
          if (e.key === "Enter") {
            e.preventDefault();
            e.currentTarget.blur();
          }
        }}
        onBlur={save}
        className="field-sizing-content max-h-[40vh] w-full resize-none rounded-md bg-transparent font-adventure text-2xl leading-tight outline-none focus-visible:ring-2 focus-visible:ring-ring/50"
      />
    );
  }
  const shown = card.title ?? "";
  const empty = shown.trim() === "";
  return (
    <h2
      data-slot="task-details-title"
      className={cn("line-clamp-2 font-adventure text-2xl leading-tight break-words", empty && "text-muted-foreground", canEdit && "cursor-text")}
      onClick={() => {
        if (!canEdit) return;
        setDraft(shown);
        setEditing(true);
      }}
    >
      {empty ? t("type_a_name", "Digite um nome") : shown}
    </h2>
  );
}
