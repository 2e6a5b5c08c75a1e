import { ChannelWebhookTab } from "../webhooks/ChannelWebhookTab";
import { MoreHorizontal, Pencil, UserPlus } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { UserAvatar } from "../../core/components/UserAvatar";
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle } from "../../core/ui/alert-dialog";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { Input, Label, RadioGroup, RadioGroupItem, Switch } from "../../core/ui/form-controls";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/popover";
import { toast } from "../../core/ui/toast";
import type { ChatDetail } from "../api/chat-records";
import { ChosenPeople } from "../people/ChosenPeople";
import { MemberPickerList } from "../people/MemberPickerList";
import type { PartnerInput } from "../people/partner-input";
import { usePartners } from "../people/use-partners";
import { companyPickerPeople } from "../people/picker-people";
import { ChatIcon } from "../common/ChatIcon";
import { OriginCompanyBadge } from "../common/OriginCompanyBadge";
import { contextWord, hasFullAccess, isFullRole, leaveRules, peopleOf } from "./chat-rights";
import { useUpdateChatSettings, type SettingsChange } from "./chat-mutations";
import { useEnvironmentSharing } from "./environment-sharing-slot";
import { useChatMemberActions } from "./member-actions";
import { useChatNameEditor } from "./useChatNameEditor";
import { useEnvironmentMembersSync } from "./useEnvironmentMembersSync";

type Tab = "settings" | "members" | "webhook";

function ChannelSettings({ chat, canManage }: { chat: ChatDetail; canManage: boolean }) {
  const { t } = useTranslation();
  const sharing = useEnvironmentSharing();
  const update = useUpdateChatSettings(String(chat.id));
  const [visibility, setVisibility] = useState(chat.settings.visibility);
  const [onlyAdmins, setOnlyAdmins] = useState(chat.settings.only_admins_can_post);
  // Shown at once; a refusal puts the old value back.
  const send = (change: SettingsChange, undo: () => void, failure: string) =>
    update.mutate(change, {
      onError: () => {
        undo();
        toast.error(failure);
      },
    });
  return (
    <div className="flex flex-col gap-4">
      <div>
        <p className="font-medium">{t("chat_page.settings.title", "Configurações")}</p>
        <p className="text-sm text-muted-foreground">{t("chat_page.settings.channel_rules", "Regras de quem pode interagir com o canal.")}</p>
      </div>
      <div className="flex flex-col gap-2">
        <Label>{t("chat_page.settings.visibility", "Visibilidade")}</Label>
        <p className="text-xs text-muted-foreground">{t("chat_page.settings.visibility_desc", "Canais públicos podem ser vistos e entrados por qualquer membro. Privados são restritos a membros adicionados.")}</p>
        <RadioGroup
          value={visibility}
          disabled={!canManage}
          onValueChange={(value) => {
            const before = visibility;
            const next = value as "public" | "private";
            setVisibility(next);
            send({ visibility: next }, () => setVisibility(before), t("chat_page.settings.visibility_failed", "Erro ao alterar visibilidade"));
          }}
          className="flex gap-4"
        >
          {(
            [
              ["public", t("chat_page.create_channel.public", "Público")],
              ["private", t("chat_page.create_channel.private", "Privado")],
            ] as const
          ).map(([value, label]) => (
            <label key={value} className="flex items-center gap-2 text-sm">
              <RadioGroupItem value={value} aria-label={label} />
              {label}
            </label>
          ))}
        </RadioGroup>
        {visibility === "public" && sharing && <sharing.PublicAccessNotice />}
      </div>
      <label className="flex items-start justify-between gap-3">
        <span>
          <span className="block text-sm font-medium">{t("chat_page.settings.only_admins", "Apenas quem tem acesso completo pode enviar mensagens")}</span>
          <span className="block text-xs text-muted-foreground">{t("chat_page.settings.only_admins_desc", "Quando ativo, membros sem acesso completo não conseguem enviar mensagens neste canal.")}</span>
        </span>
        <Switch
          checked={onlyAdmins}
          disabled={!canManage}
          aria-label={t("chat_page.settings.only_admins", "Apenas quem tem acesso completo pode enviar mensagens")}
          onCheckedChange={(next) => {
            const before = onlyAdmins;
            setOnlyAdmins(next);
            send({ only_admins_can_post: next }, () => setOnlyAdmins(before), t("chat_page.settings.save_failed", "Erro ao salvar configuração"));
          }}
        />
      </label>
    </div>
  );
}

function SettingsTab({ chat, canManage }: { chat: ChatDetail; canManage: boolean }) {
  const { t } = useTranslation();
  if (chat.kind === "channel") return <ChannelSettings chat={chat} canManage={canManage} />;
  const line =
    chat.kind === "environment"
      ? t("chat_page.settings.environment_line", "Visibilidade e permissão de postar deste chat seguem as permissões do ambiente — gerencie pelo compartilhamento do ambiente, não por aqui.")
      : t("chat_page.settings.not_applicable", "Visibilidade não se aplica a este chat.");
  return (
    <div>
      <p className="font-medium">{t("chat_page.settings.title", "Configurações")}</p>
      <p className="text-sm text-muted-foreground">{line}</p>
    </div>
  );
}

function AddMembers({ chat, excluded, partners, onAdd, adding }: { chat: ChatDetail; excluded: ReadonlySet<number>; partners: PartnerInput; onAdd: (ids: number[]) => Promise<boolean>; adding: boolean }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const members = useEnterpriseMembers(enterprise?.id);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [picked, setPicked] = useState<ReadonlySet<number>>(new Set());
  const people = useMemo(() => companyPickerPeople(members.data), [members.data]);
  const connectionPeople = chat.kind === "channel" ? partners.sharedPeople : [];
  const chosen = [...people, ...connectionPeople].filter((person) => picked.has(person.id));
  const toggle = (id: number) =>
    setPicked((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const submit = async () => {
    if (picked.size === 0) return;
    if (await onAdd([...picked])) {
      setPicked(new Set());
      setQuery("");
      setOpen(false);
    }
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button type="button" data-slot="add-members" className="flex w-full items-center gap-3 rounded-md border border-dashed px-3 py-2 text-left text-sm hover:bg-accent">
          <UserPlus className="size-4" aria-hidden="true" />
          <span>
            <span className="block font-medium">{t("chat_page.member_admin.add", "Adicionar membro")}</span>
            <span className="block text-xs text-muted-foreground">{t("chat_page.member_admin.add_desc", "Convide pessoas da sua equipe")}</span>
          </span>
        </button>
      </PopoverTrigger>
      <PopoverContent align="start" className="flex w-80 flex-col gap-2 p-2">
        <Input value={query} onChange={(event) => setQuery(event.target.value)} placeholder={t("chat_page.member_admin.search_user", "Buscar usuário")} aria-label={t("chat_page.member_admin.search_user", "Buscar usuário")} />
        <ChosenPeople people={chosen} onRemove={toggle} />
        <div className="max-h-60 overflow-y-auto">
          <MemberPickerList
            users={people}
            invitedUsers={connectionPeople}
            selectedIds={picked}
            onToggle={toggle}
            searchQuery={query}
            excludeIds={excluded}
            loading={members.isLoading}
            emptyMessage={t("chat_page.member_admin.all_in", "Todos os usuários já estão no canal")}
            size="md"
          />
        </div>
        <Button disabled={picked.size === 0 || adding} onClick={() => void submit()}>
          {adding ? t("chat_page.member_admin.adding", "Adicionando...") : `${t("chat_page.member_admin.add_button", "Adicionar")}${picked.size > 0 ? ` (${picked.size})` : ""}`}
        </Button>
      </PopoverContent>
    </Popover>
  );
}

function MembersTab({ chat, canManage, partners, onLeft }: { chat: ChatDetail; canManage: boolean; partners: PartnerInput; onLeft: () => void }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const sharing = useEnvironmentSharing();
  const actions = useChatMemberActions(chat);
  const [filter, setFilter] = useState("");
  const [removal, setRemoval] = useState<{ id: number; name: string } | null>(null);
  const [demoting, setDemoting] = useState(false);
  const [leaving, setLeaving] = useState(false);
  const selfId = user ? Number(user.id) : undefined;
  const word = contextWord(chat.kind);
  const people = peopleOf(chat);
  const partnerIds = new Set(partners.sharedPeople.map((person) => person.id));
  const needle = filter.trim().toLowerCase();
  const shown = people.filter(({ user: person }) => !needle || person.name.toLowerCase().includes(needle) || (person.email ?? "").toLowerCase().includes(needle));
  const own = chat.kind === "channel" ? shown.filter((p) => !partnerIds.has(p.user.id)) : shown;
  const connection = chat.kind === "channel" ? shown.filter((p) => partnerIds.has(p.user.id)) : [];
  const excluded = new Set([...people.map((p) => p.user.id), ...(selfId !== undefined ? [selfId] : [])]);
  const rules = leaveRules(chat);

  const row = (participant: (typeof people)[number]) => {
    const person = participant.user;
    const self = person.id === selfId;
    const full = isFullRole(participant.role);
    const company = (participant.origin_enterprise as { name?: string } | null | undefined)?.name ?? partners.sharedPeople.find((p) => p.id === person.id)?.origin_enterprise?.name;
    return (
      <li key={person.id} data-slot="member-row" data-user-id={person.id} className="flex items-center gap-3 rounded-md px-2 py-2">
        <UserAvatar user={{ name: person.name, profile_picture: person.photo }} size="md" disableTooltip skipIdentityLookup />
        <span className="flex min-w-0 flex-1 flex-col">
          <span className="truncate text-sm">
            {person.name}
            {self && <span className="text-muted-foreground"> {t("chat_page.member_admin.you", "(você)")}</span>}
          </span>
          <span className="truncate text-xs text-muted-foreground">{company ?? person.email}</span>
        </span>
        {full && <span className="rounded-full bg-muted px-2 py-0.5 text-[11px]">{t("chat_page.roles.owner", "Acesso completo")}</span>}
        {participant.is_external && <OriginCompanyBadge company={(participant.origin_enterprise as { name?: string }) ?? null} />}
        {canManage && (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button size="icon" variant="ghost" aria-label={t("chat_page.member_admin.actions", { name: person.name, defaultValue: "Ações de {{name}}" })}>
                <MoreHorizontal className="size-4" aria-hidden="true" />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              {full ? (
                <DropdownMenuItem onSelect={() => (self ? setDemoting(true) : void actions.setRole(person.id, "member"))}>{t("chat_page.member_admin.take_full", "Tirar acesso completo")}</DropdownMenuItem>
              ) : (
                <DropdownMenuItem onSelect={() => void actions.setRole(person.id, "owner")}>{t("chat_page.member_admin.give_full", "Dar acesso completo")}</DropdownMenuItem>
              )}
              <DropdownMenuSeparator />
              {self ? (
                <DropdownMenuItem onSelect={() => setLeaving(true)}>{`Sair do ${word}`}</DropdownMenuItem>
              ) : (
                <DropdownMenuItem className="text-destructive" onSelect={() => setRemoval({ id: person.id, name: person.name })}>
                  {t("chat_page.member_admin.remove_from_channel", "Remover do canal")}
                </DropdownMenuItem>
              )}
            </DropdownMenuContent>
          </DropdownMenu>
        )}
      </li>
    );
  };

  return (
    <div className="flex flex-col gap-3">
      <div>
        <p className="font-medium">{t("chat_page.member_admin.title", "Membros")}</p>
        <p className="text-sm text-muted-foreground">{t("chat_page.member_admin.description", "Gerencie quem participa deste canal.")}</p>
      </div>
      {chat.settings.visibility !== "private" && sharing && <sharing.PublicAccessNotice />}
      <Input value={filter} onChange={(event) => setFilter(event.target.value)} placeholder={t("chat_page.member_admin.filter", "Buscar membro")} aria-label={t("chat_page.member_admin.filter", "Buscar membro")} />
      {chat.settings.visibility === "private" && canManage && <AddMembers chat={chat} excluded={excluded} partners={partners} onAdd={actions.addMembers} adding={actions.isAdding} />}
      {shown.length === 0 ? (
        <p className="py-4 text-center text-sm text-muted-foreground">{t("chat_page.member_admin.none", "Nenhum membro encontrado")}</p>
      ) : (
        <ul className="max-h-72 overflow-y-auto">
          {own.map(row)}
          {connection.length > 0 && <li className="px-2 pt-2 text-[11px] font-semibold text-muted-foreground uppercase">Vorn Connect</li>}
          {connection.map(row)}
        </ul>
      )}
      <AlertDialog open={removal !== null} onOpenChange={(open) => !open && setRemoval(null)}>
        <AlertDialogContent data-slot="remove-member">
          <AlertDialogHeader>
            <AlertDialogTitle>{t("chat_page.member_admin.remove_title", "Remover do canal?")}</AlertDialogTitle>
            <AlertDialogDescription>{`${removal?.name ?? ""}${t("chat_page.member_admin.remove_text", " perderá acesso a este canal. Esta ação pode ser desfeita adicionando o membro novamente.")}`}</AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <Button variant="outline" onClick={() => setRemoval(null)}>
              {t("cancel", "Cancelar")}
            </Button>
            <Button
              variant="destructive"
              disabled={actions.isRemoving}
              onClick={() => {
                const target = removal;
                if (target) void actions.removeMember(target.id, selfId).then(() => setRemoval(null));
              }}
            >
              {t("chat_page.member_admin.remove", "Remover")}
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
      {sharing && (
        <>
          <sharing.DemoteSelfDialog
            open={demoting}
            onOpenChange={setDemoting}
            onConfirm={async () => {
              if (selfId !== undefined) await actions.setRole(selfId, "member");
              setDemoting(false);
            }}
          />
          <sharing.LeaveDialog
            open={leaving}
            onOpenChange={setLeaving}
            context={word}
            willDelete={rules.willDelete}
            blocked={rules.blocked}
            onConfirm={async () => {
              if (selfId !== undefined) await actions.removeMember(selfId, selfId);
              setLeaving(false);
              onLeft();
            }}
          />
        </>
      )}
    </div>
  );
}

export interface ChatSettingsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  chat: ChatDetail | null | undefined;
  /** The company connections' people; read from the connections when not given. */
  partners?: PartnerInput;
  /** The tab shown on opening. */
  initialTab?: Tab;
}

/** A chat's settings and members; an environment's chat shows the environment's sharing instead. */
export function ChatSettingsDialog({ open, onOpenChange, chat, partners: given, initialTab = "settings" }: ChatSettingsDialogProps) {
  const lent = usePartners({ enabled: open && !given });
  const partners = given ?? lent;
  const { t } = useTranslation();
  const { user } = useAuth();
  const sharing = useEnvironmentSharing();
  const [tab, setTab] = useState<Tab>(initialTab);
  const { enterprise } = useEnterpriseContext();
  useEnvironmentMembersSync(enterprise?.id, open && chat?.kind === "environment" ? chat.environment_id : null);
  const editor = useChatNameEditor(chat);
  const { cancelEditing } = editor;
  // Opening shows the asked tab; closing resets the tab and the name editing.
  const [wasOpen, setWasOpen] = useState(open);
  if (wasOpen !== open) {
    setWasOpen(open);
    setTab(open ? initialTab : "settings");
    if (!open) cancelEditing();
  }
  if (!chat) return null;
  const canManage = hasFullAccess(chat, user ? Number(user.id) : null);
  const name = chat.name ?? "";
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="chat-settings" className="max-h-[90vh] overflow-y-auto sm:max-w-[520px]">
        <DialogHeader>
          <div className="flex items-center gap-3">
            <ChatIcon chat={chat} className="size-8" />
            {editor.isEditingName ? (
              <form
                className="flex flex-1 items-center gap-2"
                onSubmit={(event) => {
                  event.preventDefault();
                  void editor.save();
                }}
              >
                <Input
                  autoFocus
                  value={editor.name}
                  placeholder={t("chat_page.create_channel.name", "Nome do canal")}
                  aria-label={t("chat_page.create_channel.name", "Nome do canal")}
                  onChange={(event) => editor.setName(event.target.value)}
                  onKeyDown={(event) => event.key === "Escape" && (event.preventDefault(), editor.cancelEditing())}
                />
                <Button type="submit" size="sm" disabled={!editor.nameDirty || editor.isSaving}>
                  {t("save", "Salvar")}
                </Button>
                <Button type="button" size="sm" variant="outline" onClick={editor.cancelEditing}>
                  {t("cancel", "Cancelar")}
                </Button>
              </form>
            ) : (
              <DialogTitle className="flex items-center gap-1">
                {canManage && editor.canRename ? (
                  <>
                    <button type="button" onClick={editor.startEditing} className="truncate hover:underline">
                      {name}
                    </button>
                    <Button size="icon" variant="ghost" aria-label={t("chat_page.rename.edit", "Editar nome")} onClick={editor.startEditing}>
                      <Pencil className="size-3.5" aria-hidden="true" />
                    </Button>
                  </>
                ) : (
                  name
                )}
              </DialogTitle>
            )}
          </div>
          <DialogDescription>{`${t("chat_page.settings.description", "Configurações do canal ")}${name}`}</DialogDescription>
        </DialogHeader>
        <div role="tablist" className="flex gap-1">
          {(
            [
              ["settings", t("chat_page.settings.title", "Configurações")],
              ["members", t("chat_page.member_admin.title", "Membros")],
              // Only those who manage a channel may see its webhook address.
              ...(chat.kind === "channel" && canManage ? ([["webhook", t("chat_page.settings.webhook_tab", "Webhook")]] as const) : []),
            ] as const
          ).map(([value, label]) => (
            <button key={value} type="button" role="tab" aria-selected={tab === value} onClick={() => setTab(value)} className={cn("rounded-full px-3 py-1 text-sm", tab === value ? "bg-primary text-primary-foreground" : "bg-muted")}>
              {label}
            </button>
          ))}
        </div>
        {tab === "settings" ? (
          <SettingsTab key={String(chat.id)} chat={chat} canManage={canManage} />
        ) : tab === "webhook" ? (
          <ChannelWebhookTab chatId={chat.id} />
        ) : chat.kind === "environment" && chat.environment_id !== undefined ? (
          sharing && <sharing.MemberList environmentId={chat.environment_id} />
        ) : (
          <MembersTab chat={chat} canManage={canManage} partners={partners} onLeft={() => onOpenChange(false)} />
        )}
      </DialogContent>
    </Dialog>
  );
}
