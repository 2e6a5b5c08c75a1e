// The forms' read hooks and their two writes. No read sets a stale time, so
// every view that mounts one reads it again.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui";
import { formsApi } from "./forms-api";
import { FORM_FAMILIES, formKeys } from "./form-keys";
import { isFormUuid } from "./form-records";

type CompanyId = number | null | undefined;

const usable = (companyId: CompanyId): companyId is number => typeof companyId === "number" && companyId > 0;

export function useEnterpriseForms(companyId: CompanyId) {
  const query = useQuery({
    queryKey: formKeys.list(companyId ?? ""),
    queryFn: () => formsApi.getForms(companyId as number),
    enabled: usable(companyId),
  });
  return { forms: query.data ?? [], isLoading: query.isLoading, isError: query.isError, error: query.error, refetch: query.refetch };
}

/** The stage of a form; a uuid that is not one makes no request. */
export function useFormStage(companyId: CompanyId, uuid: string | null | undefined) {
  return useQuery({
    queryKey: formKeys.stage(companyId ?? "", uuid ?? ""),
    queryFn: () => formsApi.getFormStage(uuid as string),
    enabled: usable(companyId) && isFormUuid(uuid),
  });
}

export function useFormSubmissions(companyId: CompanyId, uuid: string | null | undefined) {
  const query = useQuery({
    queryKey: formKeys.submissions(companyId ?? "", uuid ?? ""),
    queryFn: () => formsApi.getFormSubmissions(uuid as string),
    enabled: usable(companyId) && isFormUuid(uuid),
  });
  return { ...query, cards: uuid ? (query.data ?? []) : [] };
}

export function useFormDesign(companyId: CompanyId, uuid: string | null | undefined) {
  return useQuery({
    queryKey: formKeys.design(companyId ?? "", uuid ?? ""),
    queryFn: () => formsApi.designForm(uuid as string),
    enabled: usable(companyId) && isFormUuid(uuid),
  });
}

export function useDeleteForm() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (formId: string) => formsApi.deleteForm(formId),
    onSuccess: () => client.invalidateQueries({ queryKey: FORM_FAMILIES.list }),
  });
}

/**
 * The design write. `quiet` leaves the toasts to a caller that has more
 * writes to make after this one and reports once at the end.
 */
export function useUpdateFormDesign({ quiet = false }: { quiet?: boolean } = {}) {
  const client = useQueryClient();
  const { t } = useTranslation();
  return useMutation({
    mutationFn: ({ uuid, data }: { uuid: string; data: FormData }) => formsApi.designFormUpdate(uuid, data),
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: FORM_FAMILIES.design });
      if (!quiet) toast.success(t("form_published_successfully", "Formulário publicado com sucesso!"));
    },
    onError: () => {
      if (!quiet) toast.error(t("error_saving_step", "Erro ao salvar etapa"));
    },
  });
}
