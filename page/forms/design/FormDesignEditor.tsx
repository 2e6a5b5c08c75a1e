import { DndContext, KeyboardSensor, PointerSensor, closestCenter, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { SortableContext, arrayMove, sortableKeyboardCoordinates, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { useQueryClient } from "@tanstack/react-query";
import { Eye, ImageIcon, Pencil, Plus, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { safeImageSrc, safeMediaSrc } from "../../core/links/safe-url";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, Input, Label, Spinner, Textarea, toast } from "../../core/ui";
import { useNativeFilePicker } from "../../desktop-bridge";
import type { InputCard } from "../../grid";
import { buildSelectedFields, customFieldLinks, designFormData, isAcceptedPicture, isDefaultKey, loadDesign, newEntry, PICTURE_ACCEPT, type DesignDraft } from "../model/design-state";
import { DEFAULT_FIELD_KEYS, type FormDesignRecord, type SelectedFieldSettings } from "../model/form-records";
import { FORM_FAMILIES } from "../model/form-keys";
import { useFormDesign, useUpdateFormDesign } from "../model/form-queries";
import { formsApi } from "../model/forms-api";
import { countryOfDialCode, dialPrefix } from "./company-country";
import { DesignFieldCard } from "./DesignFieldCard";

const DEFAULT_LABELS = {
  name: ["user_name", "Nome"],
  email: ["e_mail", "E-mail"],
  phone: ["phone_number", "Telefone"],
  information: ["information_text", "Informação"],
} as const;

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("read failed"));
    reader.readAsDataURL(file);
  });
}

export interface FormDesignEditorProps {
  uuid: string;
  customFields: InputCard[];
}

/** How a stored form looks to its visitors: picture, name, description, colour and its fields. */
export function FormDesignEditor({ uuid, customFields }: FormDesignEditorProps) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const client = useQueryClient();
  const companyCountry = countryOfDialCode(enterprise?.ddi);
  const design = useFormDesign(enterprise?.id, uuid);
  // the editor reports once, after its last write
  const updateDesign = useUpdateFormDesign({ quiet: true });
  const [loaded, setLoaded] = useState<FormDesignRecord | null>(null);
  const [draft, setDraft] = useState<DesignDraft | null>(null);
  const [picked, setPicked] = useState<File | null>(null);
  const [typing, setTyping] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  // each new answer starts the editor again from what is stored
  if (design.data && design.data !== loaded && !saving) {
    setLoaded(design.data);
    setDraft(loadDesign(design.data, companyCountry));
    setPicked(null);
  }

  const onFiles = (files: File[]) => {
    const file = files[0];
    if (!file) return;
    if (!isAcceptedPicture(file)) {
      toast.error(t("form_picture_types", "A imagem deve ser PNG, JPG ou WebP."));
      return;
    }
    setPicked(file);
    readAsDataUrl(file)
      .then((url) => setDraft((now) => (now ? { ...now, photo: url } : now)))
      .catch(() => toast.error(t("form_picture_unreadable", "Não foi possível ler a imagem.")));
  };
  const { inputRef, trigger, onInputChange } = useNativeFilePicker(PICTURE_ACCEPT, onFiles);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));

  if (!draft || !loaded) return <p className="animate-pulse py-10 text-center text-muted-foreground">{t("loading", "Carregando...")}</p>;

  const edit = (change: Partial<DesignDraft>) => setDraft({ ...draft, ...change });
  const editEntry = (key: string, change: Partial<SelectedFieldSettings>) => edit({ entries: { ...draft.entries, [key]: { ...(draft.entries[key] ?? newEntry()), ...change } } });
  const customOf = (key: string) => customFields.find((field) => String(field.id) === key);
  const labelOf = (key: string) => (isDefaultKey(key) ? t(DEFAULT_LABELS[key][0], DEFAULT_LABELS[key][1]) : (customOf(key)?.name ?? `${t("field_text", "Campo")} ${key}`));
  const textual = (key: string) => key !== "phone" && (isDefaultKey(key) || customOf(key)?.type === "text");
  const hidden = draft.order.filter((key) => draft.entries[key]?.is_hidden);
  const addableDefaults = DEFAULT_FIELD_KEYS.filter((key) => !draft.order.includes(key) || !draft.entries[key]);
  const addableCustom = customFields.filter((field) => !draft.order.includes(String(field.id)));
  const shownPhoto = picked ? safeMediaSrc(draft.photo) : safeImageSrc(draft.photo);

  const add = (key: string) => edit({ order: [...draft.order.filter((k) => k !== key), key], entries: { ...draft.entries, [key]: newEntry() } });
  const remove = (key: string) => {
    const entries = { ...draft.entries };
    delete entries[key];
    edit({ order: draft.order.filter((k) => k !== key), entries });
  };
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const from = draft.order.indexOf(String(active.id));
    const to = draft.order.indexOf(String(over.id));
    if (from >= 0 && to >= 0) edit({ order: arrayMove(draft.order, from, to) });
  };
  const undo = () => {
    setDraft(loadDesign(loaded, companyCountry));
    setPicked(null);
    setTyping(null);
  };

  const save = async () => {
    const formId = loaded.form.id;
    if (formId === null || saving) return;
    setSaving(true);
    try {
      await updateDesign.mutateAsync({ uuid, data: designFormData(draft, picked) });
    } catch {
      toast.error(t("error_saving_step", "Erro ao salvar etapa"));
      setSaving(false);
      return;
    }
    try {
      await formsApi.updateFields(uuid, { name: draft.name, selected_fields: buildSelectedFields(draft, companyCountry) });
      await formsApi.saveCustomFields(String(formId), customFieldLinks(draft.order));
      await Promise.all([client.invalidateQueries({ queryKey: FORM_FAMILIES.stage }), client.invalidateQueries({ queryKey: FORM_FAMILIES.design })]);
      toast.success(t("form_published_successfully", "Formulário publicado com sucesso!"));
    } catch {
      toast.error(t("error_saving_step", "Erro ao salvar etapa"));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div data-slot="form-design-editor" className="flex flex-col gap-4">
      <div className="flex justify-end gap-2">
        <Button variant="outline" onClick={undo} disabled={saving}>
          {t("undo", "Desfazer")}
        </Button>
        <Button onClick={() => void save()} disabled={saving}>
          {saving && <Spinner />}
          {t("save", "Salvar")}
        </Button>
      </div>
      <div className="grid gap-6 md:grid-cols-[280px_1fr]">
        <aside className="flex flex-col gap-4">
          <div className="relative size-32">
            <button
              type="button"
              onClick={trigger}
              aria-label={t("form_picture", "Foto do formulário")}
              data-slot="design-photo"
              className="group relative flex size-32 items-center justify-center overflow-hidden rounded-2xl text-white"
              style={{ backgroundColor: draft.color }}
            >
              {shownPhoto ? (
                <img src={shownPhoto} alt="" className="size-full object-cover" />
              ) : (
                <span className="flex flex-col items-center gap-1 text-sm">
                  <ImageIcon className="size-6" aria-hidden />
                  {t("onboarding.enterprise.avatar_photo", "foto")}
                </span>
              )}
              <span className="absolute inset-0 hidden items-center justify-center bg-black/40 group-hover:flex">
                <Pencil className="size-5" aria-hidden />
              </span>
            </button>
            {shownPhoto && (
              <button
                type="button"
                aria-label={t("remove_photo", "Remover foto")}
                onClick={() => {
                  edit({ photo: null });
                  setPicked(null);
                }}
                className="absolute -right-2 -top-2 flex size-6 items-center justify-center rounded-full border bg-background shadow"
              >
                <X className="size-3.5" />
              </button>
            )}
            <input ref={inputRef} type="file" accept={PICTURE_ACCEPT} className="hidden" data-slot="design-photo-input" onChange={onInputChange} />
          </div>
          <Label className="flex flex-col items-start gap-1.5">
            {t("form_name", "Nome do formulário")}
            <Input value={draft.name} onChange={(event) => edit({ name: event.target.value })} />
          </Label>
          <Label className="flex flex-col items-start gap-1.5">
            {t("description_text", "Descrição")}
            <Textarea value={draft.description} onChange={(event) => edit({ description: event.target.value })} />
          </Label>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="form-design-color">{t("onboarding.environment.color", "Cor")}</Label>
            <div className="flex items-center gap-2">
              <input type="color" aria-label={t("onboarding.environment.color", "Cor")} value={/^#[0-9a-f]{6}$/i.test(draft.color) ? draft.color : "#000000"} onChange={(event) => edit({ color: event.target.value })} className="size-9 cursor-pointer rounded border" />
              <Input id="form-design-color" value={draft.color} onChange={(event) => edit({ color: event.target.value })} />
            </div>
          </div>
        </aside>

        <section className="flex flex-col gap-3 rounded-2xl border bg-muted/30 p-4">
          <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
            <SortableContext items={draft.order} strategy={verticalListSortingStrategy}>
              <ul data-slot="design-fields" className="flex flex-col gap-2">
                {draft.order.map((key) => {
                  const entry = draft.entries[key];
                  if (!entry || entry.is_hidden) return null;
                  return (
                    <DesignFieldCard
                      key={key}
                      fieldKey={key}
                      label={labelOf(key)}
                      entry={entry}
                      textual={textual(key)}
                      typing={typing === key}
                      saving={saving}
                      companyCountry={companyCountry}
                      dialPrefix={dialPrefix(enterprise?.ddi)}
                      onChange={(change) => editEntry(key, change)}
                      onStartTyping={() => setTyping(key)}
                      onStopTyping={() => setTyping((now) => (now === key ? null : now))}
                      onDelete={() => remove(key)}
                    />
                  );
                })}
              </ul>
            </SortableContext>
          </DndContext>

          {hidden.length > 0 && (
            <div data-slot="design-hidden-fields" className="flex flex-col gap-2 border-t pt-3">
              <span className="text-xs font-medium uppercase text-muted-foreground">{t("hidden_fields", "Campos ocultos")}</span>
              <div className="flex flex-wrap gap-2">
                {hidden.map((key) => (
                  <button key={key} type="button" onClick={() => editEntry(key, { is_hidden: false })} className="inline-flex items-center gap-1 rounded-full border bg-background px-2.5 py-1 text-xs">
                    <Eye className="size-3.5" aria-hidden />
                    {labelOf(key)}
                  </button>
                ))}
              </div>
            </div>
          )}

          {(addableDefaults.length > 0 || addableCustom.length > 0) && (
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button variant="ghost" className="self-start">
                  <Plus />
                  {t("add_field", "Adicionar campo")}
                </Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="start">
                {addableDefaults.map((key) => (
                  <DropdownMenuItem key={key} onClick={() => add(key)}>
                    {labelOf(key)}
                  </DropdownMenuItem>
                ))}
                {addableDefaults.length > 0 && addableCustom.length > 0 && <DropdownMenuSeparator />}
                {addableCustom.map((field) => (
                  <DropdownMenuItem key={field.id} onClick={() => add(String(field.id))}>
                    {field.name}
                  </DropdownMenuItem>
                ))}
              </DropdownMenuContent>
            </DropdownMenu>
          )}

          <button type="button" tabIndex={-1} className="w-full rounded-full py-2.5 text-sm font-semibold text-white" style={{ backgroundColor: draft.color }}>
            {t("send_text", "Enviar")}
          </button>
        </section>
      </div>
    </div>
  );
}
