// The sample grid's thirty people.
export interface SamplePerson {
  id: string;
  name: string;
  email: string;
  website: string;
  isActive: boolean;
  age: number;
  role: string;
  joinDate: string;
  bio: string;
}

export const SAMPLE_ROLES = ["Developer", "Designer", "Manager", "Product Owner", "QA"] as const;

const pad = (n: number) => String(n).padStart(2, "0");

export function samplePerson(n: number): SamplePerson {
  const join = new Date(2020, 0, 1 + ((n - 1) % 365));
  return {
    id: String(n),
    name: `Person ${n}`,
    email: `person${n}@example.com`,
    website: `https://example.com/person${n}`,
    isActive: n % 2 === 1,
    age: 20 + ((n - 1) % 40),
    role: SAMPLE_ROLES[(n - 1) % SAMPLE_ROLES.length]!,
    joinDate: `${join.getFullYear()}-${pad(join.getMonth() + 1)}-${pad(join.getDate())}`,
    bio: `This is a bio for Person ${n}. They are a skilled professional with years of experience in the industry.`,
  };
}

export const samplePeople = (count = 30) => Array.from({ length: count }, (_, i) => samplePerson(i + 1));
