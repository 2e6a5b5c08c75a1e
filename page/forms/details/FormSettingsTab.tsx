import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, ChevronDown, Copy, ExternalLink, Settings, ShieldCheck, Trash2, X } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components";
import { normalizeUrl } from "../../core/hooks/urls";
import { Command, CommandEmpty, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { Badge, Button, cn, Input, Label, Popover, PopoverAnchor, PopoverContent, Spinner, toast } from "../../core/ui";
import { environmentMembersQuery, fetchPipelinesListQuery, useEnvironmentsQuery, type EnvironmentMember } from "../../environments";
import { settingsFailureText } from "../builder/step-failure";
import { HintLabel } from "../builder/builder-parts";
import { FORM_FAMILIES } from "../model/form-keys";
import type { Form, FormStage } from "../model/form-records";
import { distributionChoiceOf, saveSettingsSection, type DistributionChoice, type SettingsSection, type SettingsValues } from "../model/settings-writes";
import { EntityIcon } from "../ui/EntityIcon";

interface DistributionMember {
  id: number;
  name: string;
  email: string;
  photo: string | null;
  color: string | null;
}

/** A member entry as the distribution editor shows it; a name that is an address is no name. */
function toDistributionMember(entry: EnvironmentMember): DistributionMember {
  const user = entry.user;
  const raw = user.name ?? "";
  const extra = user as Record<string, unknown>;
  const photo = [user.profile_photo_path, extra.profile_photo, extra.avatar].find((value): value is string => typeof value === "string" && value !== "") ?? null;
  const colorIcon = extra.color_icon_enterprise as { color?: unknown } | undefined;
  return {
    id: Number(user.id),
    name: raw.startsWith("http") || raw.includes("/") ? "" : raw,
    email: user.email ?? "",
    photo,
    color: typeof colorIcon?.color === "string" ? colorIcon.color : (user.color ?? null),
  };
}

function useCopy() {
  const { t } = useTranslation();
  return async (text: string) => {
    try {
      await navigator.clipboard.writeText(text);
      toast.success(t("copied_to_clipboard", "Copiado para área de transferência"));
    } catch {
      toast.error(t("failed_to_copy_text_to_clipboard", "Falha ao copiar texto para a área de transferência"));
    }
  };
}

type Save = (values: SettingsValues) => Promise<boolean>;

function FormColumnEditor({ stage, pickedEnv, setPickedEnv, save, saving }: { stage: FormStage; pickedEnv: number | null; setPickedEnv: (id: number | null) => void; save: Save; saving: boolean }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const form = stage.form;
  const environments = useEnvironmentsQuery(enterprise?.id).data ?? [];
  const columns = useQuery(fetchPipelinesListQuery(pickedEnv ?? form.environment_id)).data ?? [];
  const [open, setOpen] = useState<"env" | "column" | null>(null);
  const currentEnv = environments.find((e) => e.id === form.environment_id) ?? stage.pipeline?.environment ?? form.pipeline?.environment ?? null;
  const currentColumn = columns.find((c) => Number(c.id) === form.pipeline_id) ?? stage.pipeline ?? form.pipeline ?? null;
  const start = (which: "env" | "column") => {
    setPickedEnv(form.environment_id ?? stage.pipeline?.environment_id ?? form.pipeline?.environment_id ?? null);
    setOpen(which);
  };
  const mark = (entry: { name: string; photo?: string | null; color?: string | null } | null) => (
    <>
      {entry && <EntityIcon name={entry.name} photo={entry.photo} color={entry.color} size="xs" shape="square" />}
      <span className="flex-1 truncate text-left">{entry?.name || "-"}</span>
      {saving ? <Spinner /> : <ChevronDown className="size-4 opacity-60" />}
    </>
  );
  const picker = (which: "env" | "column", label: string, button: ReactNode, items: ReactNode, placeholder: string, disabled = false) => (
    <div className="flex flex-1 flex-col gap-1.5">
      <Label>{label}</Label>
      <Popover open={open === which} onOpenChange={(next) => setOpen(next ? which : null)}>
        <PopoverAnchor asChild>
          <Button variant="outline" className="w-full justify-start rounded-md" disabled={disabled} onClick={() => start(which)} data-slot={`settings-${which}-button`}>
            {button}
          </Button>
        </PopoverAnchor>
        <PopoverContent className="w-72 p-0" align="start">
          <Command>
            <CommandInput placeholder={placeholder} />
            <CommandList>
              <CommandEmpty>{t("no_results", "Nenhum resultado")}</CommandEmpty>
              {items}
            </CommandList>
          </Command>
        </PopoverContent>
      </Popover>
    </div>
  );
  return (
    <div data-slot="form-column-editor" className="flex flex-col gap-3 sm:flex-row">
      {picker(
        "env",
        t("environment_word", "Ambiente"),
        mark(currentEnv),
        environments.map((environment) => (
          <CommandItem
            key={environment.id}
            value={`${environment.name} ${environment.id}`}
            onSelect={() => {
              setPickedEnv(environment.id);
              setOpen("column");
            }}
          >
            <EntityIcon name={environment.name} photo={environment.photo} color={environment.color} size="xs" shape="square" />
            {environment.name}
          </CommandItem>
        )),
        t("select_environment", "Selecionar ambiente"),
      )}
      {picker(
        "column",
        t("column_text", "Coluna"),
        mark(currentColumn),
        columns.map((column) => (
          <CommandItem
            key={column.id}
            value={`${column.name} ${column.id}`}
            onSelect={() => {
              setOpen(null);
              void save({ section: "env", environmentId: pickedEnv ?? currentEnv?.id ?? 0, pipelineId: Number(column.id) });
            }}
          >
            <EntityIcon name={column.name} photo={column.photo} color={column.color} size="xs" shape="square" />
            {column.name}
          </CommandItem>
        )),
        t("select_column", "Selecionar coluna"),
        pickedEnv === null && form.environment_id === null,
      )}
    </div>
  );
}

const CHOICES: readonly { choice: DistributionChoice; titleKey: string; title: string; descKey: string; desc: string }[] = [
  { choice: "none", titleKey: "none_text", title: "Nenhuma", descKey: "dont_select_anyone_text", desc: "Todos os membros da empresa visualizam e acessam as mesmas tarefas, sem distinção." },
  { choice: "round_robin", titleKey: "rotation_word", title: "Rodízio", descKey: "round_robin_desc", desc: "As tarefas são atribuídas automaticamente a cada membro da equipe, um de cada vez, em sequência." },
  {
    choice: "round_robin_peoples",
    titleKey: "rotation_with_peoples",
    title: "Rodízio entre pessoas selecionadas",
    descKey: "round_robin_peoples_desc",
    desc: "As tarefas são distribuídas em sequência apenas entre os membros que você escolher.",
  },
  { choice: "peoples", titleKey: "choose_people", title: "Escolher pessoas", descKey: "choose_people_text", desc: "Defina manualmente quais membros terão acesso a cada tarefa." },
];

function FormDistributionEditor({ form, environmentId, save }: { form: Form; environmentId: number | null; save: Save }) {
  const { t } = useTranslation();
  const members = (useQuery({ ...environmentMembersQuery(environmentId), enabled: environmentId !== null }).data ?? []).map(toDistributionMember);
  const [choice, setChoice] = useState<DistributionChoice>(() => distributionChoiceOf(form));
  const [people, setPeople] = useState<number[]>(() => form.responsible_users.map((person) => person.id));
  const [picking, setPicking] = useState(false);
  const [changed, setChanged] = useState(false);
  const [search, setSearch] = useState("");
  const box = useRef<HTMLDivElement>(null);

  const commit = (nextChoice = choice, nextPeople = people) => {
    setChanged(false);
    setPicking(false);
    void save({ section: "dist", choice: nextChoice, people: nextPeople });
  };
  // a change left open is saved by a press anywhere outside the editor
  useEffect(() => {
    if (!changed) return;
    const outside = (event: MouseEvent) => {
      if (!box.current || box.current.contains(event.target as Node)) return;
      setChanged(false);
      setPicking(false);
      void save({ section: "dist", choice, people });
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [changed, choice, people, save]);

  const needle = search.trim().toLowerCase();
  const offered = members.filter((m) => m.id && m.name.trim() !== "" && !people.includes(m.id) && (needle === "" || m.name.toLowerCase().includes(needle) || m.email.toLowerCase().includes(needle)));
  return (
    <div ref={box} data-slot="form-distribution-editor" className="flex flex-col gap-2">
      <Label>{t("distribution_type", "Tipo de distribuição")}</Label>
      {CHOICES.map((option) => {
        const selected = choice === option.choice;
        const withPeople = option.choice === "round_robin_peoples" || option.choice === "peoples";
        return (
          <div key={option.choice} className={cn("rounded-lg border p-3", selected && "border-primary bg-primary/5")}>
            <button
              type="button"
              className="flex w-full items-start gap-3 text-left"
              aria-pressed={selected}
              onClick={() => {
                if (!withPeople) {
                  setChoice(option.choice);
                  commit(option.choice, []);
                  return;
                }
                if (!selected) setChanged(true);
                setChoice(option.choice);
                setPicking(true);
              }}
            >
              <span className={cn("mt-0.5 size-4 shrink-0 rounded-full border-2", selected ? "border-primary bg-primary" : "border-muted-foreground/40")} aria-hidden />
              <span>
                <span className="block text-sm font-semibold">{t(option.titleKey, option.title)}</span>
                <span className="block text-xs text-muted-foreground">{t(option.descKey, option.desc)}</span>
              </span>
            </button>
            {selected && withPeople && (
              <div className="mt-3 flex flex-col gap-2 pl-7">
                <div className="flex flex-wrap gap-1.5">
                  {people.map((id) => {
                    const member = members.find((m) => m.id === Number(id));
                    if (!member) return null;
                    return (
                      <span key={id} data-slot="distribution-chip" className="inline-flex items-center gap-1 rounded-full bg-muted py-0.5 pl-0.5 pr-1.5 text-xs">
                        <UserAvatar user={{ id: member.id, name: member.name, color: member.color, profile_photo_path: member.photo }} size="xs" skipIdentityLookup />
                        <span className="max-w-[100px] truncate">{member.name}</span>
                        <button
                          type="button"
                          aria-label={`${t("remove_text", "Remover")} ${member.name}`}
                          onClick={() => {
                            setPeople((list) => list.filter((entry) => entry !== id));
                            setChanged(true);
                          }}
                        >
                          <X className="size-3" />
                        </button>
                      </span>
                    );
                  })}
                </div>
                {picking && (
                  <>
                    <div className="relative">
                      <Input value={search} onChange={(event) => setSearch(event.target.value)} placeholder={t("search_members", "Buscar membros...")} />
                      {search !== "" && (
                        <button type="button" className="absolute right-2 top-2.5" aria-label={t("clear_text", "Limpar")} onClick={() => setSearch("")}>
                          <X className="size-4" />
                        </button>
                      )}
                    </div>
                    <ul className="max-h-52 overflow-y-auto rounded-md border">
                      {offered.map((member) => (
                        <li key={member.id}>
                          <button
                            type="button"
                            className="flex w-full items-center gap-2 px-2 py-1.5 text-left text-sm hover:bg-accent"
                            onClick={() => {
                              setPeople((list) => [...list, member.id]);
                              setChanged(true);
                            }}
                          >
                            <UserAvatar user={{ id: member.id, name: member.name, color: member.color, profile_photo_path: member.photo }} size="sm" skipIdentityLookup />
                            {member.name}
                          </button>
                        </li>
                      ))}
                      {offered.length === 0 && needle !== "" && <li className="px-2 py-3 text-sm text-muted-foreground">{t("no_responsibles_found", "Nenhum responsável encontrado.")}</li>}
                    </ul>
                    <Button size="sm" className="self-start" onClick={() => commit()}>
                      {t("save", "Salvar")}
                    </Button>
                  </>
                )}
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}

/** A text field saved when it loses focus with a changed text; Enter leaves it. */
function SavedField({ id, label, help, value, setValue, saved, onSave, saving, placeholder }: { id: string; label: string; help: string; value: string; setValue: (v: string) => void; saved: string; onSave: (text: string) => void; saving: boolean; placeholder: string }) {
  const { t } = useTranslation();
  const dirty = value.trim() !== saved.trim();
  const address = normalizeUrl(saved);
  return (
    <div className="flex flex-col gap-1.5">
      <HintLabel icon={<ExternalLink />} text={label} tooltip={help} htmlFor={id} />
      <div className="relative">
        <Input
          id={id}
          value={value}
          placeholder={placeholder}
          onChange={(event) => setValue(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") event.currentTarget.blur();
          }}
          onBlur={() => {
            if (dirty) onSave(value.trim());
          }}
        />
        <span className="absolute right-2 top-2.5">
          {saving ? (
            <Spinner />
          ) : dirty ? (
            <AlertTriangle className="size-4 text-amber-500" aria-label="alterado" />
          ) : address ? (
            <button type="button" title={t("open_text", "Abrir")} aria-label={t("open_text", "Abrir")} onClick={() => window.open(address, "_blank", "noopener,noreferrer")}>
              <ExternalLink className="size-4" />
            </button>
          ) : null}
        </span>
      </div>
    </div>
  );
}

function FormLinksEditor({ form, save, saving }: { form: Form; save: Save; saving: SettingsSection | "" }) {
  const { t } = useTranslation();
  const copy = useCopy();
  // copied once when mounted; later answers do not overwrite what is being edited
  const [domain, setDomain] = useState(form.domain);
  const [embeds, setEmbeds] = useState(form.embed_urls);
  const [successUrl, setSuccessUrl] = useState(form.success_url);
  const [nextEmbed, setNextEmbed] = useState("");
  const add = () => {
    const text = nextEmbed.trim();
    if (text === "") return;
    const list = [...embeds, text.startsWith("http") ? text : `https://${text}`];
    setEmbeds(list);
    setNextEmbed("");
    void save({ section: "embed", embedUrls: list });
  };
  return (
    <div data-slot="form-links-editor" className="flex flex-col gap-4">
      <SavedField
        id="settings-domain"
        label={t("form_domain", "Domínio do formulário")}
        help={t("form_domain_help", "URL do site que vai conter o formulário.")}
        value={domain}
        setValue={setDomain}
        saved={form.domain}
        onSave={(text) => void save({ section: "domain", domain: text })}
        saving={saving === "domain"}
        placeholder={t("form_domain_placeholder", "Domínio para acessar o formulário...")}
      />
      <div className="flex flex-col gap-1.5">
        <HintLabel icon={<ExternalLink />} text={t("embed_urls", "Páginas incorporadas")} tooltip={t("embed_urls_help", "URLs do seu site onde o formulário vai ser incorporado.")} htmlFor="settings-embed" />
        <div className="flex gap-2">
          <div className="flex h-9 flex-1 overflow-hidden rounded-md border">
            <span className="flex items-center bg-muted px-3 text-sm text-muted-foreground">https://</span>
            <Input
              id="settings-embed"
              className="h-full rounded-none border-0 shadow-none focus-visible:ring-0"
              placeholder="meusite.com/contato"
              value={nextEmbed}
              onChange={(event) => setNextEmbed(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter") {
                  event.preventDefault();
                  add();
                }
              }}
            />
          </div>
          <Button size="sm" onClick={add} disabled={nextEmbed.trim() === "" || saving === "embed"}>
            {t("add_text", "Adicionar")}
          </Button>
        </div>
        {embeds.length === 0 ? (
          <p className="text-xs text-muted-foreground">{t("no_urls_added", "Nenhuma URL adicionada")}</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {embeds.map((url, index) => (
              <li key={`${url}-${index}`} data-slot="settings-embed-url" className="flex items-center gap-2 rounded-md border px-2 py-1 text-sm">
                <span className="flex-1 truncate">{url}</span>
                <button type="button" title={t("copy_text", "Copiar")} aria-label={t("copy_text", "Copiar")} onClick={() => void copy(url)}>
                  <Copy className="size-4" />
                </button>
                <button
                  type="button"
                  title={t("remove_text", "Remover")}
                  aria-label={t("remove_text", "Remover")}
                  onClick={() => {
                    const list = embeds.filter((_entry, at) => at !== index);
                    setEmbeds(list);
                    void save({ section: "embed", embedUrls: list });
                  }}
                >
                  <Trash2 className="size-4" />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      <SavedField
        id="settings-success"
        label={t("success_page_text", "Página de sucesso")}
        help={t("success_page_url_help", "URL de redirecionamento após envio do formulário.")}
        value={successUrl}
        setValue={setSuccessUrl}
        saved={form.success_url}
        onSave={(text) => void save({ section: "success_url", successUrl: text })}
        saving={saving === "success_url"}
        placeholder="https://meusite.com/obrigado"
      />
    </div>
  );
}

function FormSecurityCard({ stage }: { stage: FormStage }) {
  const { t } = useTranslation();
  const copy = useCopy();
  const form = stage.form;
  const html = stage.embed_code || form.embed_code;
  return (
    <section data-slot="form-security-card" className="flex flex-col gap-3 rounded-2xl border p-5">
      <h3 className="flex items-center gap-2 font-semibold">
        <ShieldCheck className="size-4" />
        {t("security_and_styling", "Segurança e estilo")}
      </h3>
      <div className="flex items-center justify-between text-sm">
        <span>{t("captcha_enabled", "Captcha habilitado")}</span>
        <Badge variant={form.captcha ? "default" : "secondary"}>{form.captcha ? t("yes_text", "Sim") : t("no_text", "Não")}</Badge>
      </div>
      {form.captcha && (
        <div className="flex items-center justify-between text-sm">
          <span>{t("captcha_type", "Provedor do captcha")}</span>
          <span className="font-medium">{form.captcha_type.toUpperCase()}</span>
        </div>
      )}
      <div className="flex items-center justify-between text-sm">
        <span>{t("theme", "Tema")}</span>
        <span className="font-medium">{form.theme.charAt(0).toUpperCase() + form.theme.slice(1)}</span>
      </div>
      <hr />
      {html !== "" && (
        <div className="flex flex-col gap-2">
          <h4 className="text-sm font-semibold">HTML</h4>
          <div className="overflow-hidden rounded-lg bg-zinc-900 text-zinc-100">
            <div className="flex items-center justify-between border-b border-zinc-700 px-3 py-1.5 text-xs">
              <span>HTML</span>
              <Button variant="ghost" size="xs" className="text-zinc-100" onClick={() => void copy(html)}>
                <Copy />
                {t("copy_all", "Copiar tudo")}
              </Button>
            </div>
            {/* the snippet is shown as text, never as markup */}
            <pre data-slot="embed-code" className="max-h-[350px] overflow-auto whitespace-pre-wrap break-all p-3 font-mono text-[11px] [mask-image:linear-gradient(to_bottom,black_85%,transparent)]">
              {html}
            </pre>
          </div>
        </div>
      )}
    </section>
  );
}

/** The details page's settings: column, distribution and addresses saved section by section, and the security summary. */
export function FormSettingsTab({ stage }: { stage: FormStage }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const [saving, setSaving] = useState<SettingsSection | "">("");
  const [pickedEnv, setPickedEnv] = useState<number | null>(null);
  const form = stage.form;

  const save: Save = async (values) => {
    setSaving(values.section);
    try {
      await saveSettingsSection(form, values);
      toast.success(t("settings_updated_successfully", "Configurações atualizadas com sucesso!"));
      await client.invalidateQueries({ queryKey: FORM_FAMILIES.stage });
      return true;
    } catch (failure) {
      toast.error(settingsFailureText(failure, t));
      return false;
    } finally {
      setSaving("");
    }
  };
  const saveColumn: Save = async (values) => {
    if (values.section === "env" && (!values.environmentId || !values.pipelineId)) {
      toast.error(t("select_column_error", "Selecione uma coluna"));
      return false;
    }
    const done = await save(values);
    if (done) setPickedEnv(null);
    return done;
  };

  return (
    <div data-slot="form-settings" className="grid gap-6 lg:grid-cols-3">
      <section className="flex flex-col gap-5 rounded-2xl border p-5 lg:col-span-2">
        <h3 className="flex items-center gap-2 font-semibold">
          <Settings className="size-4" />
          {t("settings_text", "Configurações")}
        </h3>
        <FormColumnEditor stage={stage} pickedEnv={pickedEnv} setPickedEnv={setPickedEnv} save={saveColumn} saving={saving === "env"} />
        <hr />
        <FormDistributionEditor form={form} environmentId={pickedEnv ?? form.environment_id} save={save} />
        <hr />
        <FormLinksEditor form={form} save={save} saving={saving} />
      </section>
      <FormSecurityCard stage={stage} />
    </div>
  );
}
