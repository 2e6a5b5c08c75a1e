// The forms' query keys: the company id as text, then the form's uuid.
export const formKeys = {
  list: (companyId: number | string) => ["enterprise-forms", String(companyId)] as const,
  stage: (companyId: number | string, uuid: string) => ["form-stage", String(companyId), String(uuid)] as const,
  submissions: (companyId: number | string, uuid: string) => ["form-submissions", String(companyId), uuid] as const,
  design: (companyId: number | string, uuid: string) => ["form-design", String(companyId), uuid] as const,
};

/** Prefixes that reach every company's and form's entry of a family. */
export const FORM_FAMILIES = {
  list: ["enterprise-forms"],
  stage: ["form-stage"],
  design: ["form-design"],
} as const;
