// The card's properties as a compact form beside the main column: priority
// and due date, the standard fields, the labels and the dates. Each row
// follows the environment's field visibility; each edit is saved through the
// card update, on blur or on choice.
import { useCardPhoneCoupling } from "./phone-slot";
import { CardFieldRows } from "./custom-field-slots";
import { lazy, Suspense, useState, type ReactNode } from "react";
import { format, parseISO } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import { CalendarClock, ChevronDown, House, Lock, Mail, MessageCircle, Phone, Repeat, Share2, StickyNote, Tag, Users } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import { useFieldDraft, type DraftSave } from "../../core/hooks";
import { formatWireTime } from "../../core/time";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger, Input, Textarea, cn } from "../../core/ui";
import type { ViewOption } from "../../environments";
import { hierarchyLevel, serverIdOf, type Card, type CardDetails } from "../card-record";
import { useEnterprise } from "../create/legacy-ui-state";
import { useIsTaskDetailsModal } from "../task-context/task-details-context";
import { LabelPicker } from "../labels/LabelPicker";
import type { LabelCardActive } from "../labels/label-records";
import { CardResponsiblesField } from "../people/CardResponsiblesField";
import type { Responsable } from "../people/responsible-entries";
import { useCardPermissions } from "../people/use-card-permissions";
import { CardPlacement } from "../placement/CardPlacement";
import { TaskStatusControl } from "../status/TaskStatusControl";
import { RecurrenceRow } from "../recurrence/RecurrenceRow";
import { DueDateChip, PriorityChip } from "./chips";
import { useDetailVisibility, type DetailVisibility, type FieldRow } from "./field-visibility";
import { useSaveCard } from "./use-save-card";
import { TEXT_LIMITS, pasteGuard } from "../../core/limits";

// the country list of the phone field is large: it loads with the panel's first phone row
const PhoneInput = lazy(() => import("../../core/components/PhoneInput").then((m) => ({ default: m.PhoneInput })));

const t = (key: string, fallback: string) => i18n.t(key, fallback);

const VISIBILITY_CHOICES: Array<[ViewOption, string, string]> = [
  ["NONE", "hide_field", "Ocultar campo"],
  ["CARD", "show_only_on_card", "Exibir apenas no card"],
  ["DETAIL", "show_only_in_details", "Exibir apenas em detalhes"],
  ["BOTH", "show_in_both", "Exibir em ambos os campos"],
];

function Row({
  icon,
  label,
  locked,
  children,
  visibility,
  row,
}: {
  icon: ReactNode;
  label: string;
  locked: boolean;
  children: ReactNode;
  /** With a row key, a right click offers where the field shows. */
  visibility?: DetailVisibility;
  row?: FieldRow;
}) {
  const body = (
    <div data-slot="card-body-row" data-row={row ?? label} className="grid grid-cols-[1.5rem_6.5rem_1fr] items-start gap-2 py-1.5 text-sm">
      <span className="mt-0.5 text-muted-foreground">{icon}</span>
      <span className="mt-0.5 flex items-center gap-1 text-muted-foreground">
        {label}
        {locked && <Lock className="size-3" aria-label={t("locked_field", "Não editável")} />}
      </span>
      <div className="min-w-0">{children}</div>
    </div>
  );
  if (!visibility?.canWrite || !row) return body;
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>{body}</ContextMenuTrigger>
      <ContextMenuContent>
        {VISIBILITY_CHOICES.map(([option, key, fallback]) => (
          <ContextMenuItem key={option} onSelect={() => visibility.set(row, option)}>
            {t(key, fallback)}
          </ContextMenuItem>
        ))}
      </ContextMenuContent>
    </ContextMenu>
  );
}

function Section({ title, count, children }: { title: string; count: number; children: ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section data-slot="card-body-section" className="rounded-lg border bg-background">
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)} className="flex w-full items-center gap-2 px-3 py-2 text-sm font-medium">
        <span className="flex-1 text-left">{title}</span>
        <span className="rounded-full bg-muted px-2 text-xs text-muted-foreground">{count}</span>
        <ChevronDown className={cn("size-4 transition-transform", !open && "-rotate-90")} aria-hidden />
      </button>
      {open && <div className="border-t px-3 py-1">{children}</div>}
    </section>
  );
}

/** A text value edited in place and saved when the field is left. */
function BlurText({ value, label, disabled, multiline, maxLength, onSave }: { value: string; label: string; disabled: boolean; multiline?: boolean; maxLength: number; onSave: DraftSave }) {
  const { draft, edit, commit } = useFieldDraft(value);
  const common = {
    "aria-label": label,
    value: draft,
    disabled,
    maxLength,
    onPaste: pasteGuard(maxLength),
    placeholder: t("empty_text", "Vazio"),
    onChange: (e: { target: { value: string } }) => edit(e.target.value),
    onBlur: () => commit(onSave),
    className: "h-auto min-h-0 border-transparent bg-transparent px-1 py-0.5 shadow-none hover:border-input focus-visible:border-input",
  };
  return multiline ? <Textarea rows={2} {...common} /> : <Input {...common} />;
}

const digitsOf = (text: string | null | undefined) => (text ?? "").replace(/\D/g, "");
const sameDigits = (a: string, b: string) => digitsOf(a) === digitsOf(b);

function PhoneRow({ phone, locked, chatLink, onSave }: { phone: string; locked: boolean; chatLink: string | null; onSave: (next: string) => Promise<boolean> }) {
  const { draft, edit, commit } = useFieldDraft(phone ? `+${digitsOf(phone)}` : "", sameDigits);
  return (
    <div className="flex items-center gap-1">
      <Suspense fallback={<div className="h-7 w-full animate-pulse rounded bg-muted" />}>
        <PhoneInput
          value={draft}
          onChange={edit}
          defaultCountry="br"
          variant="inline"
          disabled={locked}
          placeholder={t("empty_text", "Vazio")}
          onBlur={() =>
            commit((typed) => {
              // a number is saved complete (10 digits or more) or cleared; a partial one waits
              const digits = digitsOf(typed);
              return digits.length === 0 || digits.length >= 10 ? onSave(digits) : false;
            })
          }
        />
      </Suspense>
      {chatLink && (
        <a href={chatLink} target="_blank" rel="noopener noreferrer" aria-label={t("wp_open_chat", "Abrir conversa no WhatsApp")} className="shrink-0 rounded p-1 text-emerald-600 hover:bg-muted">
          <MessageCircle className="size-4" />
        </a>
      )}
    </div>
  );
}

const SERVICE_FRACTION = /\.\d{6}Z$/;

/**
 * "dd MMM" of a card date. A stamp the service made (`moment`) is a UTC moment shown in the
 * person's zone; the completion time is the wall time the page wrote and is read as it stands.
 */
export function shortDate(value: string | null | undefined, moment: boolean, pattern = "dd MMM"): string {
  const locale = i18n.language?.startsWith("pt") ? ptBR : enUS;
  if (moment) return formatWireTime(value, pattern, locale) || "—";
  if (!value) return "—";
  const text = value.replace(SERVICE_FRACTION, "Z");
  const date = text.includes("T") ? parseISO(text) : parseISO(text.replace(" ", "T"));
  if (Number.isNaN(date.getTime())) return "—";
  return format(date, pattern, { locale });
}

export interface CardBodyProps {
  details: CardDetails | undefined;
  readOnly: boolean;
  hideHeader: boolean;
  hideBorders: boolean;
  hideName: boolean;
  showSkeleton: boolean;
}

function Skeleton() {
  return (
    <div aria-hidden data-slot="card-body-skeleton" className="flex flex-col gap-2">
      <div className="h-5 w-1/2 animate-pulse rounded bg-muted" />
      {[0, 1, 2, 3, 4, 5].map((i) => (
        <div key={i} className="h-4 animate-pulse rounded bg-muted" style={{ width: `${85 - i * 8}%` }} />
      ))}
      {[0, 1, 2].map((i) => (
        <div key={`b${i}`} className="h-14 animate-pulse rounded bg-muted" />
      ))}
    </div>
  );
}

/** The card as the panel shows it: a card without environment takes the details' one. */
function panelCard(details: CardDetails): Card {
  const card = details.card;
  const isPrivate = card.private === true || card.private === 1;
  if (!isPrivate && !(card as { environment?: unknown }).environment && details.environment) return { ...card, environment: details.environment };
  return card;
}

export function CardBody({ details, readOnly, hideHeader, hideName, showSkeleton }: CardBodyProps) {
  if (showSkeleton || !details) return <Skeleton />;
  // the form starts afresh for each card
  return <CardForm key={String(details.card.id ?? details.card.uuid)} details={details} readOnly={readOnly} hideHeader={hideHeader} hideName={hideName} />;
}

function CardForm({ details, readOnly, hideHeader, hideName }: { details: CardDetails; readOnly: boolean; hideHeader: boolean; hideName: boolean }) {
  const isModal = useIsTaskDetailsModal();
  const card = panelCard(details);
  const permissions = useCardPermissions(card);
  const canEdit = permissions.canEditContent && !readOnly;
  const level = hierarchyLevel(details);
  const visibility = useDetailVisibility(details, permissions.originEnvironmentId, level);
  const { state } = useEnterprise();
  const hideEmpty = state.inputsEmpty === true;
  const cardId = serverIdOf(card.id) ?? 0;
  const { save, cascadeDialog } = useSaveCard(card, card.id ?? "", canEdit);
  const defaultEnvironment = serverIdOf(card.environment_id) ?? serverIdOf((details.environment as { id?: unknown } | null)?.id) ?? 0;

  const has = (value: unknown) => (Array.isArray(value) ? value.length > 0 : value !== undefined && value !== null && String(value).trim() !== "");
  const shows = (row: FieldRow, value?: unknown) => visibility.shows(row) && (!hideEmpty || value === undefined || has(value));
  const showResponsibles = shows("responsibles", card.responsable ?? []);
  const showEmail = shows("email", card.email);
  const showPhone = shows("phone", card.phone);
  const showInfo = shows("description", card.description);
  const showLabels = shows("tags", card.label_cards_active ?? []);
  const dateRows = [
    ["dateCreate", "created_at", "Criado", card.created_at, true],
    ["lastUpdated", "latest_edition", "Últ. edição", card.updated_at, true],
    ["dateConclusion", "date_conclusion", "Finalização", card.date_conclusion, false],
  ] as const;
  const shownDates = dateRows.filter(([row]) => visibility.shows(row));
  const title = useFieldDraft(card.title ?? "", (a, b) => a.trim() === b.trim());
  const phoneCoupling = useCardPhoneCoupling({ card, environmentId: defaultEnvironment, canEdit });
  const phoneLocked = !canEdit || (card as { phone_block?: unknown }).phone_block === true || phoneCoupling.locked;

  return (
    <div data-slot="card-body" className="flex flex-col gap-3">
      {cascadeDialog}
      {!hideHeader && <h3 className="font-adventure text-lg">{t("informations", "Informações")}</h3>}
      <div className="grid grid-cols-2 gap-2">
        <PriorityChip priority={card.priority} canEdit={canEdit} onChoose={(priority) => void save({ priority: priority ?? "" })} />
        <DueDateChip
          dueDate={card.due_date}
          overdueFromService={(card as { is_overdue?: unknown }).is_overdue === true}
          canEdit={canEdit}
          onChoose={(dueDate) => save({ dueDate })}
        />
      </div>
      <Section title={t("standard_fields", "Campos padrões")} count={(showResponsibles ? 1 : 0) + (showEmail ? 1 : 0) + (showPhone ? 1 : 0) + 2 + (showInfo ? 1 : 0)}>
        {hideName && card.title ? (
          <Row icon={<StickyNote className="size-4" />} label={t("rename_card", "Nome")} locked={!canEdit}>
            <Input
              aria-label={t("rename_card", "Nome")}
              value={title.draft}
              disabled={!canEdit}
              maxLength={TEXT_LIMITS.card_title}
              onPaste={pasteGuard(TEXT_LIMITS.card_title)}
              onChange={(e) => title.edit(e.target.value)}
              onBlur={() => {
                if (title.draft.trim() === "") title.reset();
                else title.commit((name) => save({ name: name.trim() }));
              }}
              className="h-auto border-transparent bg-transparent px-1 py-0.5 shadow-none"
            />
          </Row>
        ) : null}
        <Row icon={<CalendarClock className="size-4" />} label={t("status_text", "Status")} locked={!canEdit}>
          <TaskStatusControl item_id={card.id ?? ""} item_uuid={card.uuid ?? null} status={card.date_conclusion ?? null} statusProgress={card.progress ?? null} variant="tag" disabled={!canEdit} />
        </Row>
        {showResponsibles && (
          <Row icon={<Users className="size-4" />} label={t("responsibles", "Responsáveis")} locked={!canEdit} visibility={visibility} row="responsibles">
            <CardResponsiblesField card_id={cardId} card_uuid={card.uuid ?? null} listResponsable={(card.responsable ?? []) as unknown as Responsable[]} disabled={!canEdit} isPrivate={permissions.isPrivate} />
          </Row>
        )}
        {showEmail && (
          <Row icon={<Mail className="size-4" />} label={t("e_mail", "E-mail")} locked={!canEdit} visibility={visibility} row="email">
            <BlurText value={card.email ?? ""} label={t("e_mail", "E-mail")} disabled={!canEdit} maxLength={TEXT_LIMITS.card_email} onSave={(email) => save({ email })} />
          </Row>
        )}
        {showPhone && (
          <Row icon={<Phone className="size-4" />} label={t("phone_number", "Telefone")} locked={phoneLocked} visibility={visibility} row="phone">
            <PhoneRow phone={card.phone ?? ""} locked={phoneLocked} chatLink={phoneCoupling.chatLink} onSave={(phone) => save({ phone })} />
          </Row>
        )}
        <Row icon={<House className="size-4" />} label={t("environment_word", "Ambiente")} locked={!canEdit}>
          <CardPlacement card={card} defaultEnvironment={defaultEnvironment} canEdit={canEdit} mode="environment" />
        </Row>
        <Row icon={<Share2 className="size-4" />} label={t("share_card", "Compartilhar")} locked={!canEdit}>
          <CardPlacement card={card} defaultEnvironment={defaultEnvironment} canEdit={canEdit} mode="share" />
        </Row>
        {showInfo && (
          <Row icon={<StickyNote className="size-4" />} label={t("information_text", "Informação")} locked={!canEdit} visibility={visibility} row="description">
            <BlurText value={card.description ?? ""} label={t("information_text", "Informação")} disabled={!canEdit} multiline maxLength={TEXT_LIMITS.card_description} onSave={(description) => save({ description })} />
          </Row>
        )}
        <Row icon={<Repeat className="size-4" />} label={t("recurrence_label", "Recorrência")} locked={!canEdit}>
          <RecurrenceRow card={card} canEdit={canEdit} isPrivate={permissions.isPrivate} detailsEnvironmentId={serverIdOf((details.environment as { id?: unknown } | null)?.id) ?? null} />
        </Row>
      </Section>
      <Section title={t("custom_fields", "Campos personalizados")} count={showLabels ? 1 : 0}>
        <CardFieldRows details={details} canEdit={canEdit} hideEmpty={hideEmpty} optionOf={visibility.optionOf} toggle={visibility.toggle} modal={isModal} />
        {showLabels ? (
          <Row icon={<Tag className="size-4" />} label={t("labels_text", "Etiquetas")} locked={!canEdit} visibility={visibility} row="tags">
            <LabelPicker
              card_id={card.id ?? ""}
              listTagsActive={(card.label_cards_active ?? []) as unknown as LabelCardActive[]}
              environmentId={permissions.originEnvironmentId ?? null}
              disabled={!canEdit}
              modal={isModal}
            />
          </Row>
        ) : (
          <p className="py-1.5 text-sm text-muted-foreground">—</p>
        )}
      </Section>
      {shownDates.length > 0 && (
        <div data-slot="card-body-dates" className="grid grid-cols-2 gap-2 rounded-lg bg-white p-2 text-sm dark:bg-background">
          {shownDates.map(([row, key, fallback, value, moment]) => (
            <div key={row} className="flex flex-col">
              <span className="text-xs text-muted-foreground">{t(key, fallback)}</span>
              <span data-slot="card-body-date" title={value ? shortDate(value, moment, "dd/MM/yyyy HH:mm") : undefined}>
                {shortDate(value, moment)}
              </span>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
